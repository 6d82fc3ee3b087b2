// A whole session chosen by the input: what the host offers (its version, any
// entries and global methods withheld), what the system shows (the start-up
// probe, every locale, monetary and identity setting of the fake layer, the
// time-zone record, calls that fail from start-up or from any later step on),
// one to three instances of each class with instance methods, then a sequence
// of calls over every method the plug-in registered, as the host's records
// list them, with arguments from the input: null and empty strings, text in
// any encoding, well-formed patterns, and earlier answers passed back in.
//
// Every answer is compared with the one the session's own script makes
// right (session_expect.h): each text by the retrieval rule, the day and
// month numbering, LocaleName's fallback, the numbers and Booleans, what an
// instance keeps, and both Format methods by an independent model of the
// pattern rules (money_model.h). Sessions in which the host withholds
// entries, and the answers the model leaves out (session_expect.h's
// kLeftOut), are checked by the bounds below only.
//
// Invariants: no crash or sanitizer report; no call refused; every string
// answer a live host string; Format no longer than its pattern allows with
// the symbol's, the sign's and the separators' real lengths (each pattern
// character gives at most one character, "$" the symbol and "-" the sign, the
// fraction at most one digit per pattern character after the decimal point,
// and the integer digits each one separator, plus one carried digit); any
// other string answer no longer than the longest text scripted (or the
// built-in texts); the libraries the plug-in loads are freed again; once the
// answers are released and the instances destroyed no host string is left
// and the host saw no misuse.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <regex>
#include <string_view>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/parse_invariant.h"
#include "fuzz/locale_choice_fuzz.h"
#include "fuzz/session_expect.h"
#include "tests/unit/plugin_restart.h"
#include "tests/unit/registered_methods.h"

namespace {

using fuzzing::Fail;

// Locale items the plug-in reads, by their numbers: list separator,
// measurement, separators, money, date separator, date and time pictures,
// designators, day and month names and their abbreviations, the thirteenth
// month, signs and symbol placement, language, country and locale name, the
// first day of the week. A setting
// can also name any other item, so that items read by methods added later are
// varied too.
constexpr SysLctype kItems[] = {
    0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1F, 0x20, 0x28,
    0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
    0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x54, 0x56, 0x59, 0x5A, 0x5C, 0x1001, 0x1003, 0x100C, 0x100E, 0x100F, 0x1010,
};
constexpr SysLctype kSymbolItem = 0x14, kPointItem = 0x16, kSeparatorItem = 0x17;
// Items read as a number, a first character or a short code: the
// measurement, the grouping, the digits, the two forms, where the negative
// symbol stands, the first day of the week, the language, country and
// locale name (an empty one of which LocaleName falls back from).
constexpr SysLctype kShortItems[] = {kItemMeasure,        kItemMonGrouping,   kItemCurrDigits,
                                     kItemPositiveForm,   kItemNegativeForm,  kItemNegSymPrecedes,
                                     kItemFirstDayOfWeek, kItemLanguageCode,  kItemCountryCode,
                                     kItemLocaleName};

constexpr const char* kLibraries[] = {"Kernel32.dll", "Advapi32.dll", "Secur32.dll"};
constexpr const char* kWideEntryPoints[] = {"GetLocaleInfoW",  "GetComputerNameW", "GetUserNameW",   "GetUserNameExW",
                                            "GetLocaleInfoEx", "IsValidLocaleName", "GetDateFormatW", "GetTimeFormatW",
                                            "GetDateFormatEx", "GetTimeFormatEx"};

// Patterns a caller would write, so that the parser's places are met at once.
constexpr std::string_view kPatterns[] = {
    "$#,##0.00", "($#,##0.00)", "-$#,##0.00", "#,##0.00 $", "#,##,##0.##", "0.", "#", "$", "-", ",", ".", "",
    "#,#,#,##0.0000000000##########", "$ -#,##0.00;", "USD #,##0",
    // More fraction digits than the built-in format holds: that one is built by joining.
    "#,##0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000",
};

constexpr int32_t kIntegers[] = {0, 1, 2, 7, 8, 12, 13, 14, -1, INT32_MIN, INT32_MAX};

// How long, in bytes, each scripted text of an item can answer: its text,
// its ANSI bytes or its number in decimal. Bytes bound characters in every
// encoding the layer answers in.
struct ItemLengths {
  std::map<SysLctype, int64_t> utf8, ansi;
  // Without the host's encoding tags, text built as UTF-16 reads as its
  // bytes: two characters a unit.
  int64_t perByte = 1;
  int64_t Of(SysLctype item) const {
    auto u = utf8.find(item), a = ansi.find(item);
    return perByte * std::max(u == utf8.end() ? 0 : u->second, a == ansi.end() ? 0 : a->second);
  }
};

struct Session {
  ItemLengths items;
  int64_t longestText = 0;  // the longest text scripted anywhere, in bytes
  bool freeLibraryFailed = false;
  // What was scripted, for the model of the right answers; `modelled` is
  // false where the host withholds entries (the answers then depend on
  // what the plug-in does without them, which the model does not follow).
  model::System sys;
  bool modelled = true;
};

// Lengths around every capacity the methods read with (in characters with
// the terminator: 4, 9, 10, 16, 20, 80, 85, 257, 2000), so that a text
// that just fits and one that just does not are both met at once.
constexpr size_t kEdgeLengths[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 15, 16, 19, 20, 21,
                                   79, 80, 81, 84, 85, 86, 255, 256, 257, 1998, 1999, 2000};

// A text of up to `longest` bytes: any bytes, or a character repeated to
// one of the edge lengths (in UTF-16 units for the wide calls: a
// two-byte, three-byte or four-byte character counts one, one, two units).
std::string ConsumeText(FuzzedDataProvider& in, size_t longest, Session& s) {
  std::string text;
  if (in.ConsumeIntegral<uint8_t>() < 64) {
    static const std::string_view kUnits[] = {"x", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF"};
    const std::string_view unit = kUnits[in.ConsumeIntegralInRange<size_t>(0, std::size(kUnits) - 1)];
    size_t units = kEdgeLengths[in.ConsumeIntegralInRange<size_t>(0, std::size(kEdgeLengths) - 1)];
    if (unit.size() == 4) units /= 2;
    for (size_t i = 0; i < units && text.size() + unit.size() <= longest; ++i) text += unit;
  } else {
    text = in.ConsumeRandomLengthString(longest);
  }
  s.longestText = std::max<int64_t>(s.longestText, static_cast<int64_t>(text.size()));
  return text;
}

void ScriptLocale(FuzzedDataProvider& in, Session& s) {
  // The built-in U.S. texts the formatter bounds use.
  s.items.utf8 = {{kSymbolItem, 1}, {kPointItem, 1}, {kSeparatorItem, 1}};
  const int settings = in.ConsumeIntegralInRange(0, 24);
  for (int i = 0; i < settings; ++i) {
    const int kind = in.ConsumeIntegralInRange(0, 4);
    // A short setting goes to an item whose short values the methods tell
    // apart, so that each of them is met often; any other kind to any item.
    const SysLctype item =
        kind == 4 ? kShortItems[in.ConsumeIntegralInRange<size_t>(0, std::size(kShortItems) - 1)]
        : in.ConsumeBool() ? kItems[in.ConsumeIntegralInRange<size_t>(0, std::size(kItems) - 1)]
                           : in.ConsumeIntegral<uint16_t>();
    switch (kind) {
      case 4: {
        // A short setting the methods tell apart: a measurement, a form, a
        // first day in and out of range, a grouping, an empty text.
        // Every form of the README's table is among them.
        static const std::string_view kSettings[] = {"0",  "1",  "2",  "3",   "4",   "5",    "6",     "7",  "8",
                                                     "9",  "10", "11", "12",  "13",  "14",   "15",    "16", "17",
                                                     "99", "100", "",  "3;0", "3;2;0", "2;0", "-1",   " 0", "0x"};
        const std::string_view text = kSettings[in.ConsumeIntegralInRange<size_t>(0, std::size(kSettings) - 1)];
        if (std::getenv("LOCALE_FUZZ_TRACE") != nullptr)
          std::fprintf(stderr, "setting 0x%X \"%s\"\n", item, std::string(text).c_str());
        fake::set_text(item, text);
        s.sys.SetText(item, text);
        s.items.utf8[item] = static_cast<int64_t>(text.size());
        s.items.ansi.erase(item);
        break;
      }
      case 0:
        fake::remove_item(item);
        s.sys.Remove(item);
        s.items.utf8[item] = 0;
        s.items.ansi.erase(item);
        break;
      case 1: {
        const std::string text = ConsumeText(in, 100, s);
        fake::set_text(item, text);
        s.sys.SetText(item, text);
        s.items.utf8[item] = static_cast<int64_t>(text.size());
        s.items.ansi.erase(item);
        break;
      }
      case 2: {
        const std::string bytes = ConsumeText(in, 100, s);
        fake::set_ansi_text(item, bytes);
        s.sys.SetAnsi(item, bytes);
        s.items.ansi[item] = static_cast<int64_t>(bytes.size());
        break;
      }
      case 3: {
        // Mostly small numbers, where the tables are; sometimes any.
        const uint32_t value =
            in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 40) : in.ConsumeIntegral<uint32_t>();
        fake::set_number(item, value);
        s.sys.SetNumber(item, value);
        s.items.utf8[item] = static_cast<int64_t>(std::to_string(value).size());
        s.items.ansi.erase(item);
        break;
      }
    }
  }
  if (in.ConsumeBool()) {
    s.sys.userLcid = in.ConsumeBool() ? 0 : in.ConsumeIntegral<uint32_t>();
    fake::set_user_default_lcid(s.sys.userLcid);
  }
  if (in.ConsumeBool()) {
    s.sys.systemLcid = in.ConsumeBool() ? 0 : in.ConsumeIntegral<uint32_t>();
    fake::set_system_default_lcid(s.sys.systemLcid);
  }
}

void ScriptIdentity(FuzzedDataProvider& in, Session& s) {
  if (in.ConsumeBool()) {
    s.sys.computerName = ConsumeText(in, 24, s);
    fake::set_computer_name(s.sys.computerName);
  }
  if (in.ConsumeBool()) {
    s.sys.userName = ConsumeText(in, 300, s);
    fake::set_user_name(s.sys.userName);
  }
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: break;
    case 1:
      s.sys.displayName = std::nullopt;
      fake::set_display_name(std::nullopt);
      break;
    case 2:
      s.sys.displayName = ConsumeText(in, 2100, s);
      fake::set_display_name(s.sys.displayName);
      break;
  }
  if (in.ConsumeBool()) {
    // Any record: names without a terminator, any biases and dates.
    SysTimeZoneInformation zone{};
    const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(sizeof zone);
    if (!bytes.empty()) std::memcpy(&zone, bytes.data(), bytes.size());
    static const uint32_t kResults[] = {kTimeZoneIdUnknown, kTimeZoneIdStandard, kTimeZoneIdDaylight,
                                        kTimeZoneIdInvalid};
    const uint32_t result = in.ConsumeBool() ? kResults[in.ConsumeIntegralInRange(0, 3)] : in.ConsumeIntegral<uint32_t>();
    fake::set_time_zone(zone, result);
    s.sys.zone = zone;
    s.sys.zoneResult = result;
  }
}

void ScriptProbe(FuzzedDataProvider& in, Session& s) {
  if (in.ConsumeBool()) {
    s.sys.platform = in.ConsumeIntegralInRange<uint32_t>(0, 3);
    s.sys.major = in.ConsumeIntegralInRange<uint32_t>(3, 11);
    fake::set_version(s.sys.platform, s.sys.major, in.ConsumeIntegralInRange<uint32_t>(0, 3));
  }
  for (const char* library : kLibraries) {
    if (in.ConsumeIntegral<uint8_t>() < 24) {
      fake::set_library_loads(library, false);
      s.sys.libraryLoads[model::System::LibraryKey(library)] = false;
    }
  }
  for (const char* entry : kWideEntryPoints) {
    if (in.ConsumeIntegral<uint8_t>() < 24) {
      fake::set_proc_resolves(entry, false);
      s.sys.procResolves[entry] = false;
    }
  }
  // Calls failing from start-up on (until a step of the session mends them).
  const int failing = in.ConsumeIntegralInRange(0, 2);
  for (int i = 0; i < failing; ++i) {
    const auto call = static_cast<fake::Call>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(fake::Call::Count) - 1));
    fake::fail(call);
    s.sys.failing[static_cast<size_t>(call)] = true;
    s.freeLibraryFailed |= call == fake::Call::FreeLibrary;
  }
}

void ScriptHost(FuzzedDataProvider& in, Session& s) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: break;  // the current host
    case 1: host::set_version(std::nullopt); break;
    case 2: host::set_version(2006.0); break;
    case 3: host::set_version(2005.5); break;
    case 4: host::set_version(in.ConsumeFloatingPoint<double>()); break;
  }
  const int withheld = in.ConsumeIntegralInRange(0, 3);
  const auto entries = host::entry_names();
  const auto globals = host::global_method_declarations();
  s.modelled = withheld == 0;
  for (int i = 0; i < withheld; ++i) {
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, entries.size() + globals.size() - 1);
    if (pick < entries.size()) {
      host::withhold(entries[pick]);
      if (entries[pick] == "REALSetStringEncoding") s.items.perByte = 2;
    } else host::withhold_global_method(globals[pick - entries.size()]);
  }
}

// ---- the session's strings -------------------------------------------------------

// Earlier answers, to be passed back in as arguments; each holds the
// reference the call handed over.
class EarlierAnswers {
 public:
  void Add(HostString s) {
    if (s == nullptr) return;
    if (strings_.size() == kHeld) {
      host::unlock(strings_.front());
      strings_.erase(strings_.begin());
    }
    strings_.push_back(s);
  }
  HostString Pick(FuzzedDataProvider& in) const {
    if (strings_.empty()) return nullptr;
    return strings_[in.ConsumeIntegralInRange<size_t>(0, strings_.size() - 1)];
  }
  void ReleaseAll() {
    for (HostString s : strings_) host::unlock(s);
    strings_.clear();
  }

 private:
  static constexpr size_t kHeld = 16;
  std::vector<HostString> strings_;
};

// A string argument and whether the caller made it (and releases it).
struct StringArgument {
  HostString s;
  bool made;
};

StringArgument ConsumeString(FuzzedDataProvider& in, const EarlierAnswers& earlier) {
  static const uint32_t kEncodings[] = {host::kASCII, host::kUTF16, host::kUntagged, host::kUTF8};
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return {nullptr, false};
    case 1: return {earlier.Pick(in), false};
    case 2: {
      const std::string_view pattern = kPatterns[in.ConsumeIntegralInRange<size_t>(0, std::size(kPatterns) - 1)];
      return {host::make_string(pattern, in.ConsumeBool() ? host::kASCII : host::kUntagged), true};
    }
    default: {
      const uint32_t encoding = kEncodings[in.ConsumeIntegralInRange(0, 3)];
      // Now and then longer than the 99 fraction digits a built-in format holds.
      std::string bytes = in.ConsumeRandomLengthString(in.ConsumeBool() ? 40 : 400);
      if (encoding == host::kUTF16 && bytes.size() % 2 != 0) bytes.pop_back();
      return {host::make_string(bytes, encoding), true};
    }
  }
}

// Text for a report, with control characters escaped.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// ---- bounds ---------------------------------------------------------------------------

// The longest text Format may give for a pattern of `length` characters with
// `symbols` "$" and `signs` "-", and an amount of `digits` integer digits.
int64_t FormatBound(const Session& s, int64_t length, int64_t symbols, int64_t signs, int64_t digits) {
  const int64_t symbol = std::max<int64_t>(1, s.items.Of(kSymbolItem));
  const int64_t point = s.items.Of(kPointItem);
  const int64_t separator = s.items.Of(kSeparatorItem);
  constexpr int64_t kSign = 1;
  const int64_t surrounding = length - symbols - signs + symbols * symbol + signs * kSign;
  return surrounding + point + length + digits * (1 + separator) + 1;
}

// The instance's own patterns: a form of at most four characters with one
// "$" and one "-", 20 of grouping, "0", "." and 99 fraction digits; an
// empty negative pattern reads as "-" and the positive one.
constexpr int64_t kLongestOwnPattern = 1 + 4 + 20 + 2 + 99;

// The longest text FormatNumber may give for an amount of `digits` integer
// digits: each digit with a thousands separator, the decimal point, 9
// fraction digits and the widest negative number form ("- " before, " -"
// after or parentheses), the separators as long as any scripted text.
int64_t NumberBound(const Session& s, int64_t digits) {
  const int64_t mark = s.items.perByte * std::max<int64_t>(s.longestText, 1);
  return digits * (1 + mark) + mark + 9 + 2;
}

// Any other answer: a scripted text, a built-in one (names of the U.S.
// locale, the time-zone record's 32 characters), a synthesized pattern or a
// number in decimal; two of them joined, for answers made of two items.
int64_t AnswerBound(const Session& s) {
  return s.items.perByte * (2 * std::max<int64_t>({s.longestText, 32, kLongestOwnPattern}) + 2);
}

void CheckFormat(const Session& s, const RegisteredMethod& t, const std::vector<host::Value>& args, HostString result) {
  const double amount = std::get<double>(args[0]);
  const int64_t digits = fuzzing::IntegerDigits(amount);
  int64_t bound;
  std::string shown;
  if (args.size() == 3) {
    // An empty negative pattern reads as "-" followed by the positive one.
    HostString pattern = std::get<HostString>(args[amount < 0.0 ? 2 : 1]);
    int64_t patternLength = host::length_of(pattern);
    shown = host::to_utf8(pattern);
    if (amount < 0.0 && patternLength == 0) {
      pattern = std::get<HostString>(args[1]);
      patternLength = 1 + host::length_of(pattern);
      shown = "-" + host::to_utf8(pattern);
    }
    const int64_t symbols = std::count(shown.begin(), shown.end(), '$');
    const int64_t signs = std::count(shown.begin(), shown.end(), '-');
    bound = FormatBound(s, patternLength, symbols, signs, digits);
  } else {
    bound = FormatBound(s, kLongestOwnPattern, 1, 1, digits);
    shown = "(the instance's own)";
  }
  const int64_t length = host::length_of(result);
  if (length > bound) {
    char amountText[32];
    std::snprintf(amountText, sizeof amountText, "%.17g", amount);
    Fail("formatted amount longer than its pattern and digits allow:",
         t.Key() + ": " + std::to_string(length) + " > " + std::to_string(bound) + " for " + amountText +
             " with \"" + Printable(shown) + "\" giving \"" + Printable(host::to_utf8(result)) + "\"");
  }
}

// ---- the calls --------------------------------------------------------------------------

struct Instances {
  std::map<std::string, std::vector<host::Instance*>> byClass;
  // What each instance keeps, for the model.
  std::map<host::Instance*, model::InstanceModel> models;
  void Create(FuzzedDataProvider& in) {
    for (const host::Class& cls : host::classes()) {
      if (cls.instanceMethods.empty()) continue;
      const int count = in.ConsumeIntegralInRange(1, 3);
      for (int i = 0; i < count; ++i) byClass[cls.name].push_back(host::create_instance(cls));
    }
  }
  host::Instance*& Pick(FuzzedDataProvider& in, const std::string& className) {
    std::vector<host::Instance*>& list = byClass.at(className);
    return list[in.ConsumeIntegralInRange<size_t>(0, list.size() - 1)];
  }
  void DestroyAll() {
    for (auto& [name, list] : byClass) {
      for (host::Instance* instance : list) host::destroy_instance(instance);
    }
    byClass.clear();
    models.clear();
  }
};

std::string ModelKey(const RegisteredMethod& t) {
  return model::RuleKey(t.className, t.declaration.name, t.declaration.parameters.size());
}

std::string ShownArgument(const host::Value& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const auto* d = std::get_if<double>(&v)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", *d);
    return text;
  }
  if (const auto* c = std::get_if<host::Color>(&v)) return "&h" + std::to_string(c->value);
  if (const auto* h = std::get_if<HostString>(&v)) return "\"" + Printable(host::to_utf8(*h)) + "\"";
  return {};
}

// The answer is the one the script makes right.
void CheckAnswer(Session& s, const RegisteredMethod& t, const std::vector<host::Value>& args, host::Instance* instance,
                 Instances& instances, const host::Value& answer) {
  if (!s.modelled) return;
  model::InstanceModel* instanceModel = instance != nullptr ? &instances.models[instance] : nullptr;
  model::CallContext context{s.sys, instanceModel, args};
  const std::string difference = model::Judge(ModelKey(t), context, answer);
  if (difference.empty()) return;
  std::string call = t.Key() + "(";
  for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + ShownArgument(args[i]);
  Fail("wrong answer:", call + "): " + Printable(difference));
}

// The session's input, for KeepWantedSeeds.
const uint8_t* gInput = nullptr;
size_t gInputSize = 0;

std::vector<std::pair<std::string, std::regex>> WantedSeeds() {
  std::vector<std::pair<std::string, std::regex>> seeds;
  const char* file = std::getenv("LOCALE_FUZZ_SEEDS");
  if (file == nullptr || std::getenv("LOCALE_FUZZ_SEEDS_DIR") == nullptr) return seeds;
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const size_t bar = line.find('|');
    if (bar != std::string::npos) seeds.emplace_back(line.substr(0, bar), std::regex(line.substr(bar + 1), std::regex::extended));
  }
  return seeds;
}

// A call as the trace shows it: its declaration, arguments and answer, after
// "[de-DE] " where the instance reads a locale it chose.
std::string CallLine(const RegisteredMethod& t, const std::vector<host::Value>& args, const host::Value& result,
                     const std::string& chosen) {
  std::string line = chosen.empty() ? std::string() : "[" + chosen + "] ";
  line += t.Key() + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + ShownArgument(args[i]);
  return line + ") = " + ShownArgument(result);
}

void KeepWantedSeeds(const std::vector<std::pair<std::string, std::regex>>& seeds, const std::string& line) {
  static std::vector<bool> kept(seeds.size(), false);
  for (size_t i = 0; i < seeds.size(); ++i) {
    if (kept[i] || !std::regex_search(line, seeds[i].second)) continue;
    const std::string path = std::string(std::getenv("LOCALE_FUZZ_SEEDS_DIR")) + "/" + seeds[i].first;
    if (FILE* f = std::fopen(path.c_str(), "wbx")) {
      std::fwrite(gInput, 1, gInputSize, f);
      std::fclose(f);
    }
    kept[i] = true;
  }
}

void CallOne(FuzzedDataProvider& in, Session& s, const RegisteredMethod& t, Instances& instances,
             EarlierAnswers& earlier) {
  std::vector<host::Value> args;
  std::vector<HostString> made;
  const bool chosen = fuzzing::ConsumeChoiceArguments(in, t, args, made);
  for (host::Type p : chosen ? fuzzing::kNoParameters : t.declaration.parameters) {
    switch (p) {
      case host::Type::Integer:
        args.emplace_back(in.ConsumeBool() ? kIntegers[in.ConsumeIntegralInRange<size_t>(0, std::size(kIntegers) - 1)]
                                           : in.ConsumeIntegral<int32_t>());
        break;
      case host::Type::Boolean: args.emplace_back(in.ConsumeBool()); break;
      case host::Type::Double: args.emplace_back(fuzzing::ConsumeAmount(in)); break;
      case host::Type::Color: args.emplace_back(host::Color{in.ConsumeIntegral<uint32_t>()}); break;
      case host::Type::String: {
        const StringArgument a = ConsumeString(in, earlier);
        if (a.made) made.push_back(a.s);
        args.emplace_back(a.s);
        break;
      }
      case host::Type::None: break;
    }
  }
  host::Instance* instance = t.isInstance ? instances.Pick(in, t.className) : nullptr;
  fuzzing::BeforeChoice(t, args, instance, s.items.utf8, s.longestText);
  std::optional<host::Value> result = host::call(*t.method, args, instance);
  if (!result) Fail("arguments refused by", t.Key());
  // LOCALE_FUZZ_TRACE=1 prints each call and its answer, to read a finding's
  // session (and tools/session-seeds.sh reads what each kept seed does).
  // LOCALE_FUZZ_WANT=expression stops the session at the first call whose
  // line matches it, so that a run from the seeds finds an input that makes
  // that call (tools/session-seeds.sh find); the text is a POSIX extended
// regular expression, as grep -E reads it.
  // LOCALE_FUZZ_SEEDS=file ("name|expression" a line) with
  // LOCALE_FUZZ_SEEDS_DIR=dir writes the session's input to dir/name the
  // first time a call matches the name's expression, for every name at once
  // (tools/session-seeds.sh find-all).
  static const std::vector<std::pair<std::string, std::regex>> seeds = WantedSeeds();
  static const bool trace = std::getenv("LOCALE_FUZZ_TRACE") != nullptr;
  static const char* const wanted = std::getenv("LOCALE_FUZZ_WANT");
  static const std::optional<std::regex> want =
      wanted != nullptr ? std::optional<std::regex>(std::regex(wanted, std::regex::extended)) : std::nullopt;
  if (trace || want || !seeds.empty()) {
    std::string chosen;
    if (instance != nullptr) {
      const auto m = instances.models.find(instance);
      if (m != instances.models.end() && !m->second.locale.Own()) chosen = m->second.locale.named;
    }
    const std::string line = CallLine(t, args, *result, chosen);
    if (!seeds.empty()) KeepWantedSeeds(seeds, line);
    if (trace) std::fprintf(stderr, "call %p %s\n", static_cast<void*>(instance), line.c_str());
    if (want && std::regex_search(line, *want)) Fail("wanted call made:", line);
  }
  // Parse: what it reads formats back to a text that reads the same (fuzz/parse_invariant.h).
  if (t.className == "CurrencyFormatter" && t.declaration.name == "Parse" && std::holds_alternative<double>(*result))
    parse_invariant::Check(in, t, args, std::get<double>(*result), instance);
  fuzzing::CheckNothingStale(t, args, *result, instance,
                             std::find(s.sys.failing.begin(), s.sys.failing.end(), true) != s.sys.failing.end());
  CheckAnswer(s, t, args, instance, instances, *result);
  if (HostString* answer = std::get_if<HostString>(&*result)) {
    if (*answer != nullptr && !host::is_live(*answer)) Fail("dead string answered by", t.Key());
    const bool formatted = t.className == "CurrencyFormatter" && t.declaration.name == "Format" &&
                           !args.empty() && std::holds_alternative<double>(args[0]);
    const bool number = t.className == "LocaleFormatter" && t.declaration.name == "FormatNumber";
    if (formatted) {
      CheckFormat(s, t, args, *answer);
    } else if (number) {
      const int64_t bound = NumberBound(s, fuzzing::IntegerDigits(std::get<double>(args[0])));
      if (host::length_of(*answer) > bound) {
        Fail("formatted number longer than its digits allow:",
             t.Key() + ": " + std::to_string(host::length_of(*answer)) + " > " + std::to_string(bound));
      }
    } else if (host::length_of(*answer) > AnswerBound(s)) {
      Fail("answer longer than any text it can come from:",
           t.Key() + ": " + std::to_string(host::length_of(*answer)) + " characters");
    }
    earlier.Add(*answer);
  }
  for (HostString m : made) host::unlock(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  gInput = data;
  gInputSize = size;
  Session s;
  host::reset_strings();
  RestartPlugin([&] {
    ScriptHost(in, s);
    ScriptProbe(in, s);
    ScriptLocale(in, s);
    ScriptIdentity(in, s);
    fuzzing::ScriptNamedLocales(in, s.sys, s.items.utf8, s.longestText);
  });
  s.sys.Start();
  const std::vector<RegisteredMethod> methods = RegisteredMethods();

  Instances instances;
  instances.Create(in);
  EarlierAnswers earlier;
  constexpr int kLongestSession = 256;
  for (int step = 0; step < kLongestSession && in.remaining_bytes() > 0; ++step) {
    const int action = in.ConsumeIntegralInRange(0, 15);
    if (action < 12) {
      if (methods.empty()) continue;
      CallOne(in, s, methods[in.ConsumeIntegralInRange<size_t>(0, methods.size() - 1)], instances, earlier);
    } else if (action < 14) {
      // A system call starts or stops failing from here on.
      auto& failing = s.sys.failing;
      const size_t call = in.ConsumeIntegralInRange<size_t>(0, failing.size() - 1);
      failing[call] = !failing[call];
      fake::fail(static_cast<fake::Call>(call), failing[call]);
      if (std::getenv("LOCALE_FUZZ_TRACE") != nullptr) std::fprintf(stderr, "system call %zu %s\n", call, failing[call] ? "fails" : "mended");
      s.freeLibraryFailed |= static_cast<fake::Call>(call) == fake::Call::FreeLibrary && failing[call];
    } else if (action == 14) {
      // An instance goes and a fresh one takes its place: its caches start empty.
      if (instances.byClass.empty()) continue;
      auto it = instances.byClass.begin();
      std::advance(it, in.ConsumeIntegralInRange<size_t>(0, instances.byClass.size() - 1));
      host::Instance*& instance = instances.Pick(in, it->first);
      host::destroy_instance(instance);
      instances.models.erase(instance);
      instance = host::create_instance(*host::find_class(it->first));
    } else {
      earlier.ReleaseAll();
    }
  }

  earlier.ReleaseAll();
  instances.DestroyAll();
  fuzzing::CheckAccounting();
  if (!s.freeLibraryFailed && fake::open_libraries() != 0) Fail("a system library was left loaded");
  return 0;
}
