// The session fuzz target's model (fuzz/session_expect.h, fuzz/money_model.h)
// against the plug-in's own records: every method the plug-in registers has
// a rule for its answer in the model or stands on the model's list of what it
// leaves out, and the model reads as pattern characters exactly those the
// pattern parser gives a meaning. A method or a pattern character added
// without the model fails here, not silently unchecked in the fuzz sessions.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "money/pattern_grammar.h"
#include "fuzz/amount_reading.h"
#include "fuzz/session_expect.h"
#include "tests/unit/plugin_fixture.h"
#include "tests/unit/registered_methods.h"

namespace {

bool LeftOut(std::string_view key) {
  return std::any_of(std::begin(model::kLeftOut), std::end(model::kLeftOut),
                     [&](const model::LeftOut& l) { return l.key == key; });
}

TEST_F(PluginTest, EveryRegisteredMethodHasAModelRuleOrIsLeftOut) {
  std::set<std::string> registered;
  for (const RegisteredMethod& t : RegisteredMethods()) {
    registered.insert(model::RuleKey(t.className, t.declaration.name, t.declaration.parameters.size()));
  }
  ASSERT_FALSE(registered.empty());
  for (const std::string& key : registered) {
    const auto rule = model::Rules().find(key);
    const bool judged = rule != model::Rules().end() && rule->second.expect;
    EXPECT_TRUE(judged || LeftOut(key)) << key << " has no rule for its answer in fuzz/session_expect.h's Rules() "
                                        << "and does not stand on its kLeftOut";
    EXPECT_FALSE(judged && LeftOut(key)) << key << " has a rule for its answer and stands on kLeftOut too";
  }
  for (const auto& [key, rule] : model::Rules()) {
    EXPECT_TRUE(registered.count(key) == 1) << "a rule for " << key << ", which the plug-in does not register";
  }
  for (const model::LeftOut& l : model::kLeftOut) {
    EXPECT_TRUE(registered.count(std::string(l.key)) == 1) << "kLeftOut names " << l.key << ", which is not registered";
    EXPECT_FALSE(l.why.empty()) << l.key << " is left out without a reason";
  }
}

// The characters a pattern gives a meaning: the model's (a character alone
// in a pattern that leaves no literal text) against the parser's marks.
TEST(SessionModel, PatternCharactersAreTheParsers) {
  std::u16string candidates;
  for (char16_t c = 1; c < 0x80; ++c) candidates.push_back(c);
  // Non-ASCII look-alikes of the marks: the fullwidth forms, the minus sign,
  // other currency signs.
  candidates += u"\uFF03\uFF10\uFF0C\uFF0E\uFF04\uFF0D\u2212\u20AC\u00A3\u066B\u066C";

  std::string model, parser;
  for (char16_t c : candidates) {
    const model::Pattern p = model::ReadPattern({model::Char{std::u16string(1, c), false}}, true);
    const bool literal = std::any_of(p.before.begin(), p.before.end(), [](const model::PatternPiece& x) {
                           return x.kind == model::Piece::kLiteral;
                         }) ||
                         std::any_of(p.after.begin(), p.after.end(),
                                     [](const model::PatternPiece& x) { return x.kind == model::Piece::kLiteral; });
    if (!literal) model += model::Utf8(std::u16string(1, c));
    if (c < 0x80 && std::string_view(kPatternMarks, kPatternMarkCount).find(static_cast<char>(c)) != std::string_view::npos)
      parser += static_cast<char>(c);
  }
  std::string marks(kPatternMarks, kPatternMarkCount);
  std::sort(marks.begin(), marks.end());
  std::sort(parser.begin(), parser.end());
  EXPECT_EQ(parser, marks) << "a mark of kPatternMarks among none of the candidates";
  EXPECT_EQ(model, parser) << "fuzz/money_model.h's ReadPattern reads other characters as the pattern's own than "
                              "the parser's kPatternMarks";
}

// The Parse invariant's reading of a number's text, on the README's examples
// of "Reading amounts" (none of them written by the reading itself).
TEST(AmountReadingTest, ReadsTheReadmesExamples) {
  using parse_invariant::Grouping;
  const Grouping threes{3, 3}, lakh{3, 2}, oneGroup{3, 0};
  const double nan = std::nan("");
  struct Row {
    std::u16string text, point, separator;
    Grouping grouping;
    double amount;
  } rows[] = {
      {u"1,234,567.50", u".", u",", threes, 1234567.5},
      {u"1234567.50", u".", u",", threes, 1234567.5},
      {u"1,23,4567.50", u".", u",", threes, nan},
      {u"12,34,567.50", u".", u",", threes, nan},   // a middle group too short
      {u"1234,567.50", u".", u",", threes, nan},    // the leftmost group too long
      {u"0,456", u".", u",", threes, nan},
      {u"00,456.00", u".", u",", threes, nan},
      {u"0.456", u".", u",", threes, 0.456},
      {u"1,234.5,0", u".", u",", threes, nan},      // a separator after the point
      {u"1.2.3", u".", u",", threes, nan},          // two points
      {u"1,,234", u".", u",", threes, nan},
      {u"1,23,45,678.90", u".", u",", lakh, 12345678.9},
      {u"1,234,567.00", u".", u",", lakh, nan},
      {u"1.234,50", u",", u".", threes, 1234.5},
      {u"0.456", u",", u".", threes, nan},
      {u"0,456", u",", u".", threes, 0.456},
      {u"1\u202F234,50", u",", u"\u202F", threes, 1234.5},
      {u"12\u202F34,50", u",", u"\u202F", threes, nan},
      {u"1234,567", u".", u",", oneGroup, 1234567},
      {u"1,234,567", u".", u",", oneGroup, nan},
      {u"3.", u".", u",", threes, 3},
  };
  for (const Row& row : rows) {
    const std::optional<double> read = parse_invariant::ReadNumber(row.text, row.point, row.separator, row.grouping);
    if (row.amount != row.amount) {
      EXPECT_FALSE(read.has_value()) << model::Utf8(row.text) << " read as " << read.value_or(0);
    } else {
      EXPECT_EQ(read, std::optional<double>(row.amount)) << model::Utf8(row.text);
    }
  }
}

// The texts made from Format's carry the amounts the README gives them: a
// sign before or after the number makes an amount negative, a second sign
// makes no amount.
TEST(AmountReadingTest, MadeTextsCarryTheReadmesAmounts) {
  const std::optional<parse_invariant::Grouping> threes = parse_invariant::Grouping{3, 3};
  std::map<std::u16string, double> made;
  for (bool negative : {false, true}) {
    const std::u16string written = negative ? u"-$1,234.50" : u"$1,234.50";
    for (const parse_invariant::Reading& r : parse_invariant::Readings(written, negative, u".", u",", threes, *threes, true))
      made[r.text] = r.amount;
  }
  const std::pair<std::u16string, double> expected[] = {
      {u"$1,234.50", 1234.5},  {u"-$1,234.50", -1234.5}, {u"$1,234.50-", -1234.5}, {u"\u2212$1,234.50", -1234.5},
      {u"+$1,234.50", 1234.5}, {u"$1234.50", 1234.5},    {u"$12,34.50", std::nan("")}, {u"--$1,234.50", std::nan("")},
      {u"$1.234,50", std::nan("")},
  };
  for (const auto& [text, amount] : expected) {
    ASSERT_EQ(made.count(text), 1u) << model::Utf8(text) << " is not among the texts made";
    if (amount != amount) {
      EXPECT_NE(made[text], made[text]) << model::Utf8(text);
    } else {
      EXPECT_EQ(made[text], amount) << model::Utf8(text);
    }
  }
}

}  // namespace
