// The session fuzz target's model (fuzz/session_expect.h, fuzz/money_model.h)
// against the plug-in's own records: every method the plug-in registers has
// a rule for its answer in the model or stands on the model's list of what it
// leaves out, and the model reads as pattern characters exactly those the
// pattern parser gives a meaning. A method or a pattern character added
// without the model fails here, not silently unchecked in the fuzz sessions.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "money/pattern_grammar.h"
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

}  // namespace
