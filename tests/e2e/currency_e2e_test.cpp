// CurrencyFormatter through the harness on the built plug-in and the POSIX
// system layer, under real locales, checked against the C library's strfmon.
#include <gtest/gtest.h>
#include <monetary.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The harness's output for `expressions`, one line each, under `locale`.
std::string Harness(const char* locale, const std::vector<std::string>& expressions) {
  std::string command = "env LC_ALL=" + Quoted(locale) + " " + Quoted(LOCALE_HARNESS_PATH) + " --plugin " +
                        Quoted(LOCALE_PLUGIN_PATH);
  for (const std::string& e : expressions) command += " " + Quoted(e);
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "<cannot run the harness>";
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) out += "<exit status " + std::to_string(status) + ">";
  return out;
}

// One expression, its line without the newline.
std::string HarnessLine(const char* locale, const std::string& expression) {
  std::string out = Harness(locale, {expression});
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

struct Case {
  const char* locale;
  const char* expression;
  const char* text;
};

const Case kCases[] = {
    {"en_US.UTF-8", "CurrencyFormatter.Format(1234.5)", "$1,234.50"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(-1234.5)", "-$1,234.50"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(0.996)", "$1.00"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(12345678.9, \"#,##,##0.00 $\", \"-#,##0.00 $\")",
     "1,23,45,678.90 $"},
    {"en_US.UTF-8", "CurrencyFormatter.PositiveCurrencyFormat", "$#,##0.00"},
    {"en_US.UTF-8", "CurrencyFormatter.NegativeCurrencyFormat", "-$#,##0.00"},
    {"en_US.UTF-8", "CurrencyFormatter.CurrencyCode", "USD"},
    {"de_DE.UTF-8", "CurrencyFormatter.Format(-1234.5)", "-1.234,50 €"},
    {"de_DE.UTF-8", "CurrencyFormatter.Format(1234.5)", "1.234,50 €"},
    {"de_DE.UTF-8", "CurrencyFormatter.PositiveCurrencyFormat", "#,##0.00 $"},
    {"de_DE.UTF-8", "CurrencyFormatter.Format(1234.5, \"#,##0.0# $\", \"-0 $\")", "1.234,5 €"},
    {"hi_IN.UTF-8", "CurrencyFormatter.Format(12345678.9)", "₹1,23,45,678.90"},
    {"hi_IN.UTF-8", "CurrencyFormatter.PositiveCurrencyFormat", "$#,##,##0.00"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(1234)", "￥1,234"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(-1234)", "￥-1,234"},
    // No fraction digits: whole yen, halves away from zero, by the user's
    // format and by a caller's pattern without "." alike.
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(1234.9)", "￥1,235"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(1234.5)", "￥1,235"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(0.6)", "￥1"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(-0.6)", "￥-1"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(1234.9, \"$#,##0\", \"$-#,##0\")", "￥1,235"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(-0.5, \"$#,##0\", \"$-#,##0\")", "￥-1"},
    // Three and four ",": each ends a group.
    {"en_US.UTF-8", "CurrencyFormatter.Format(1234567890, \"#,###,###,##0\", \"-#,###,###,##0\")",
     "1,234,567,890"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(1234567890, \"#,##,##,##0\", \"-#,##,##,##0\")",
     "1,23,45,67,890"},
    {"ja_JP.UTF-8", "CurrencyFormatter.PositiveCurrencyFormat", "$#,##0"},
    {"fr_CH.UTF-8", "CurrencyFormatter.Format(1234.5)", "CHF 1’234.50"},
    {"fr_CH.UTF-8", "CurrencyFormatter.Format(-1234.5)", "CHF- 1’234.50"},
    {"fr_CH.UTF-8", "CurrencyFormatter.NegativeCurrencyFormat", "$- #,##0.00"},
    // Ties as written round half away from zero, by the user's own format and
    // by a caller's pattern alike.
    {"en_US.UTF-8", "CurrencyFormatter.Format(0.125)", "$0.13"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(1.005)", "$1.01"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(-0.125)", "-$0.13"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(999.995)", "$1,000.00"},
    {"de_DE.UTF-8", "CurrencyFormatter.Format(0.125)", "0,13 €"},
    {"ja_JP.UTF-8", "CurrencyFormatter.Format(2.5)", "￥3"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(76875968292263.9)", "$76,875,968,292,263.91"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(1.005, \"$#,##0.00\", \"-$#,##0.00\")", "$1.01"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(0.125, \"0.00\", \"-0.00\")", "0.13"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(2.675, \"$#,##0.00\", \"-$#,##0.00\")", "$2.68"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(1234.99, \"$#,##0\", \"-$#,##0\")", "$1,235"},
    {"en_US.UTF-8", "CurrencyFormatter.Format(2.5, \"0.\", \"-0.\")", "3."},
    // An empty negative pattern of the caller's reads as "-" and the positive
    // one, as the user's own does.
    {"en_US.UTF-8", "CurrencyFormatter.Format(-1234.5, \"0.00\", \"\")", "-1234.50"},
    // Price notation: a dash for the fraction digits is a whole amount.
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"12,-\")", "12"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"1.234,- €\")", "1234"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"€ 12,-\")", "12"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"12,– €\")", "12"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"-12,- €\")", "-12"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"12,--\")", "nan"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"12,-5\")", "nan"},
    {"de_CH.UTF-8", "CurrencyFormatter.Parse(\"CHF 12.-\")", "12"},
    {"de_CH.UTF-8", "CurrencyFormatter.Parse(\"CHF-12.-\")", "-12"},
    {"fr_FR.UTF-8", "CurrencyFormatter.Parse(\"€ 12,-\")", "12"},
    {"sv_SE.UTF-8", "CurrencyFormatter.Parse(\"12,- kr\")", "12"},
    {"nb_NO.UTF-8", "CurrencyFormatter.Parse(\"12,- kr\")", "12"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"1,234.50-\")", "-1234.5"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"12.-\", \"0.\", \"0.-\")", "-12"},
    // A leading zero group: a decimal typed with the other separator.
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"0,456\")", "nan"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"00,456.00\")", "nan"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"0.456\")", "0.456"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"0.456\")", "nan"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"0,456\")", "0.456"},
    {"fr_FR.UTF-8", "CurrencyFormatter.Parse(\"0 456\")", "nan"},
    // The ISO code wherever the symbol.
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"(7.92) $\", \"0.00 $\", \"(0.00) $\")", "-7.92"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"(7.92) USD\", \"0.00 $\", \"(0.00) $\")", "-7.92"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"7.92 USD\", \"0.00 $\", \"(0.00) $\")", "7.92"},
    {"de_DE.UTF-8", "CurrencyFormatter.Parse(\"5,00 EUR DR\", \"0.00 $ CR\", \"0.00 $ DR\")", "-5"},
    // A sign with spaces around it.
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"+ 79\")", "79"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"- 5\")", "-5"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"100 -\")", "-100"},
    {"en_US.UTF-8", "CurrencyFormatter.Parse(\"- $5\")", "-5"},
};

class CurrencyHarness : public ::testing::TestWithParam<Case> {};

TEST_P(CurrencyHarness, PrintsWhatTheLocaleGives) {
  const Case& c = GetParam();
  EXPECT_EQ(HarnessLine(c.locale, c.expression), c.text) << c.locale << ": " << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Locales, CurrencyHarness, ::testing::ValuesIn(kCases));

// Another currency in a locale's conventions, at the currency's own digits
// (-1): its ISO 4217 minor units, or the locale's where the standard lists
// the code with none; and the symbols UseCurrency refuses and takes. Each
// row is one harness run; `output` its lines.
struct ChoiceCase {
  const char* locale;
  std::vector<std::string> calls;
  const char* output;
};

const ChoiceCase kChoiceCases[] = {
    {"en_US.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"JPY\", \"¥\", -1)", "CurrencyFormatter.Format(1234.5)",
      "CurrencyFormatter.CurrencyDigits", "CurrencyFormatter.Parse(\"¥1,235\")"},
     "True\n¥1,235\n0\n1235\n"},
    {"ja_JP.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"EUR\", \"€\", -1)", "CurrencyFormatter.Format(1234.5)",
      "CurrencyFormatter.Format(-1234.5)", "CurrencyFormatter.CurrencyDigits",
      "CurrencyFormatter.Parse(\"€-1,234.50\")"},
     "True\n€1,234.50\n€-1,234.50\n2\n-1234.5\n"},
    {"en_US.UTF-8",
     {"CurrencyFormatter.UseLocale(\"ja-JP\")", "CurrencyFormatter.UseCurrency(\"EUR\", \"€\", -1)",
      "CurrencyFormatter.Format(1234.5)"},
     "True\nTrue\n€1,234.50\n"},
    {"en_US.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"bhd\", \"BD\", -1)", "CurrencyFormatter.Format(1234.5)",
      "CurrencyFormatter.CurrencyDigits", "CurrencyFormatter.PositiveCurrencyFormat"},
     "True\nBD1,234.500\n3\n$#,##0.000\n"},
    {"de_DE.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"CLF\", \"UF\", -1)", "CurrencyFormatter.Format(-0.12345)"},
     "True\n-0,1235 UF\n"},
    // Not in the table: the locale's digits.
    {"ja_JP.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"XAU\", \"\", -1)", "CurrencyFormatter.Format(1234.5)",
      "CurrencyFormatter.CurrencyDigits"},
     "True\nXAU1,235\n0\n"},
    {"de_DE.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"XDR\", \"SZR\", -1)", "CurrencyFormatter.Format(1234.5)",
      "CurrencyFormatter.CurrencyDigits"},
     "True\n1.234,50 SZR\n2\n"},
    // Digits given are the caller's.
    {"en_US.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"JPY\", \"¥\", 2)", "CurrencyFormatter.Format(1234.5)"},
     "True\n¥1,234.50\n"},
    // A symbol that would read as part of the amount is refused, and the
    // instance keeps what it had: "-" made Format(1234.5) "-1,234.50".
    {"en_US.UTF-8",
     {"CurrencyFormatter.UseCurrency(\"EUR\", \"-\", 2)", "CurrencyFormatter.Format(1234.5)",
      "CurrencyFormatter.UseCurrency(\"EUR\", \".€\", 2)", "CurrencyFormatter.UseCurrency(\"EUR\", \"€٣\", 2)",
      "CurrencyFormatter.UseCurrency(\"EUR\", \"(€)\", 2)", "CurrencyFormatter.CurrencySymbol"},
     "False\n$1,234.50\nFalse\nFalse\nFalse\n$\n"},
    // The Danish symbol holds the Danish thousands separator: it is taken.
    {"en_US.UTF-8",
     {"CurrencyFormatter.UseLocale(\"da-DK\")", "CurrencyFormatter.UseCurrency(\"DKK\", \"kr.\", 2)",
      "CurrencyFormatter.Format(-1234.5)", "CurrencyFormatter.Parse(\"kr. -1.234,50\")",
      "CurrencyFormatter.UseCurrency(\"EUR\", \".€\", 2)", "CurrencyFormatter.CurrencySymbol"},
     "True\nTrue\nkr. -1.234,50\n-1234.5\nFalse\nkr.\n"},
};

TEST(CurrencyHarnessChoice, AnotherCurrencyAtItsOwnDigitsAndASymbolThatReadsApart) {
  for (const ChoiceCase& c : kChoiceCases) {
    EXPECT_EQ(Harness(c.locale, c.calls), c.output) << c.locale << ": " << c.calls[0];
  }
}

// strfmon's national format of `value` under `locale`.
std::string Strfmon(const char* locale, double value) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::string out = "<no locale>";
  if (std::setlocale(LC_ALL, locale) != nullptr) {
    char buffer[128];
    const ssize_t n = strfmon(buffer, sizeof buffer, "%n", value);
    out = n < 0 ? "<strfmon failed>" : std::string(buffer, static_cast<size_t>(n));
  }
  std::setlocale(LC_ALL, saved.c_str());
  return out;
}

// The one-argument Format agrees with strfmon for amounts that need no
// tie-breaking at the locale's fraction digits (strfmon breaks ties to even,
// the system's money formatting away from zero).
TEST(CurrencyHarnessStrfmon, OneArgumentFormatAgreesWithStrfmon) {
  const char* locales[] = {"en_US.UTF-8", "de_DE.UTF-8", "hi_IN.UTF-8", "ja_JP.UTF-8",
                           "fr_CH.UTF-8", "ko_KR.UTF-8", "is_IS.UTF-8"};
  // 1234.75, 0.6 and -0.6 round up where the currency has no fraction digits.
  const double values[] = {0, 0.25, 7, 1234, -1234, 1234567, -1234567, 12345678, 1e12, 1234.75, 0.6, -0.6};
  for (const char* locale : locales) {
    std::vector<std::string> expressions;
    std::string expected;
    for (double value : values) {
      // The literal in the C syntax whatever the process locale.
      char literal[64];
      const auto written = std::to_chars(literal, literal + sizeof literal, value);
      expressions.push_back("CurrencyFormatter.Format(" + std::string(literal, written.ptr) + ")");
      expected += Strfmon(locale, value) + "\n";
    }
    EXPECT_EQ(Harness(locale, expressions), expected) << locale;
  }
}

// Where the two part: strfmon rounds ties by the binary value.
TEST(CurrencyHarnessStrfmon, TiesAsWrittenRoundAwayFromWhereStrfmonRoundsThem) {
  EXPECT_EQ(Strfmon("en_US.UTF-8", 0.125), "$0.12");
  EXPECT_EQ(Strfmon("en_US.UTF-8", 1.005), "$1.00");
  EXPECT_EQ(Harness("en_US.UTF-8", {"CurrencyFormatter.Format(0.125)", "CurrencyFormatter.Format(1.005)"}),
            "$0.13\n$1.01\n");
}

}  // namespace
