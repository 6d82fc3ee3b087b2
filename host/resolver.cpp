// The resolver that hands host entries to the plug-in by name, and the
// registration entries that keep what the plug-in registers.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "host/host.h"
#include "host/internal.h"

namespace host {
namespace {

constexpr int32_t kDataOffset = 32;  // where plug-in data starts inside an instance
// Reported until set_version changes it, and again after reset.
constexpr double kDefaultVersion = 2019.0;

// The state that registration, lookup counting and withholding share. reset replaces it whole, so
// these initialisers are also the state a reset returns to.
struct Registry {
  // Empty stands for a host without the version entry: Resolve then returns null for
  // REALGetRBVersion, whereas a value of 0.0 would still resolve.
  std::optional<double> version = kDefaultVersion;
  // The transparent std::less<> lets a string_view be looked up without building a std::string
  // first.
  std::set<std::string, std::less<>> withheld;
  std::set<std::string, std::less<>> withheldGlobals;
  // Entry names and global method declarations share this one map, and requests that end in null
  // are counted too.
  std::map<std::string, int64_t, std::less<>> lookups;
  int32_t registeredVersion = -1;
  std::vector<Method> globals;
  std::vector<Class> classes;
};

Registry& registry() {
  static Registry r;
  return r;
}

// The key is copied into a std::string only the first time a name is seen; later calls just raise
// the count.
void count_lookup(std::string_view name) {
  auto& lookups = registry().lookups;
  auto it = lookups.find(name);
  if (it == lookups.end()) it = lookups.emplace(std::string(name), 0).first;
  ++it->second;
}

void HOST_CALL RegisterPluginVersion(int32_t version) { registry().registeredVersion = version; }

// The 0.0 is reached only through an address obtained before set_version emptied the version,
// since Resolve no longer hands it out after that.
double HOST_CALL GetRBVersion() { return registry().version.value_or(0.0); }

// Copies the text out of the plug-in's memory; a zero word gives an empty string.
std::string text_at(RecordWord word) {
  const char* text = reinterpret_cast<const char*>(word);
  return text == nullptr ? std::string() : std::string(text);
}

// The record of one registered method, kept as registered. A record the
// host could not use is reported as misuse: no function, no declaration or
// one the host cannot read, or a nonzero word 1 or 3 (both are zero in
// every record of this interface version).
Method method_of(const MethodEntry& entry, std::string_view where) {
  // The method is returned even when the checks below report it, so a faulty record still appears
  // among the registered ones. One record can cause up to three reports.
  Method m{text_at(entry.declaration), reinterpret_cast<void*>(entry.function)};
  const std::string named = std::string(where) + ": \"" + m.declaration + "\": ";
  if (entry.function == 0) detail::report_misuse(named + "no function");
  if (entry.declaration == 0 || !parse_declaration(m.declaration)) {
    detail::report_misuse(named + "no declaration the host reads");
  }
  if (entry.reserved != 0 || entry.flags != 0) detail::report_misuse(named + "words 1 and 3 must be zero");
  return m;
}

// A null table gives no methods whatever the count says, and reports nothing. Otherwise count must
// match the records that really lie at table, as nothing else bounds the loop.
std::vector<Method> methods_of(RecordWord table, RecordWord count) {
  std::vector<Method> methods;
  const MethodEntry* entries = reinterpret_cast<const MethodEntry*>(table);
  if (entries == nullptr) return methods;
  for (RecordWord i = 0; i < count; ++i) methods.push_back(method_of(entries[i], "PluginRegisterClass"));
  return methods;
}

void HOST_CALL RegisterMethod(MethodEntry* entry) {
  if (entry == nullptr) {
    detail::report_misuse("PluginRegisterMethod: null entry");
    return;
  }
  registry().globals.push_back(method_of(*entry, "PluginRegisterMethod"));
}

void HOST_CALL RegisterClass(ClassDefinition* definition) {
  if (definition == nullptr) {
    detail::report_misuse("PluginRegisterClass: null definition");
    return;
  }
  // Written into the plug-in's own record, which is how the plug-in learns the offset: its data
  // begins 32 bytes into each instance.
  definition->dataOffset = kDataOffset;
  Class cls;
  cls.name = text_at(definition->name);
  // This is the plug-in's record itself, not a copy as with the name and methods, so it must stay
  // valid as long as it is read through the class.
  cls.definition = definition;
  cls.instanceMethods = methods_of(definition->instanceMethods, definition->instanceMethodCount);
  cls.classMethods = methods_of(definition->classMethods, definition->classMethodCount);
  registry().classes.push_back(std::move(cls));
}

// LoadGlobalMethod pairs these with functions by index, so the order here and the tests there must
// change together.
constexpr std::array<std::string_view, 4> kGlobalDeclarations = {
    "Len(str as String) as Integer",
    "Mid(source as String, start as Integer, length as Integer) as String",
    "Right(s as String, Count as Integer) as String",
    "Format(value as Double, format as String) as String",
};

void* HOST_CALL LoadGlobalMethod(const char* className, const char* declaration) {
  // A request with a class name is refused before it is counted.
  if (className != nullptr || declaration == nullptr) return nullptr;
  const std::string_view wanted(declaration);
  count_lookup(wanted);
  // Tested after counting, so lookup_count also shows requests for a withheld method.
  if (registry().withheldGlobals.count(wanted) != 0) return nullptr;
  if (wanted == kGlobalDeclarations[0]) return reinterpret_cast<void*>(&detail::Len);
  if (wanted == kGlobalDeclarations[1]) return reinterpret_cast<void*>(&detail::Mid);
  if (wanted == kGlobalDeclarations[2]) return reinterpret_cast<void*>(&detail::Right);
  if (wanted == kGlobalDeclarations[3]) return reinterpret_cast<void*>(&detail::Format);
  return nullptr;
}

struct Entry {
  std::string_view name;
  void* address;
};

// Each static_cast makes the build fail if a function's signature differs from its shared type;
// the reinterpret_cast to void* alone would hide the mismatch.
const std::array<Entry, 11>& entries() {
  static const std::array<Entry, 11> table = {{
      {"RegisterPluginVersion", reinterpret_cast<void*>(static_cast<RegisterPluginVersionFn>(&RegisterPluginVersion))},
      {"REALGetRBVersion", reinterpret_cast<void*>(static_cast<GetRBVersionFn>(&GetRBVersion))},
      {"PluginRegisterMethod", reinterpret_cast<void*>(static_cast<RegisterMethodFn>(&RegisterMethod))},
      {"PluginRegisterClass", reinterpret_cast<void*>(static_cast<RegisterClassFn>(&RegisterClass))},
      {"REALBuildString", reinterpret_cast<void*>(static_cast<BuildStringFn>(&detail::BuildString))},
      {"REALLockString", reinterpret_cast<void*>(static_cast<LockStringFn>(&detail::LockString))},
      {"REALUnlockString", reinterpret_cast<void*>(static_cast<UnlockStringFn>(&detail::UnlockString))},
      {"REALSetStringEncoding", reinterpret_cast<void*>(static_cast<SetStringEncodingFn>(&detail::SetStringEncoding))},
      {"REALLoadGlobalMethod", reinterpret_cast<void*>(static_cast<LoadGlobalMethodFn>(&LoadGlobalMethod))},
      {"RuntimeStringCompare", reinterpret_cast<void*>(static_cast<StringCompareFn>(&detail::StringCompare))},
      {"RuntimeAddString", reinterpret_cast<void*>(static_cast<AddStringFn>(&detail::AddString))},
  }};
  return table;
}

// Names match exactly, case included. The request is counted first, then withholding and the
// missing version are tested, and only then is the table searched.
void* HOST_CALL Resolve(const char* entryName) {
  if (entryName == nullptr) return nullptr;
  const std::string_view wanted(entryName);
  count_lookup(wanted);
  if (registry().withheld.count(wanted) != 0) return nullptr;
  if (wanted == "REALGetRBVersion" && !registry().version) return nullptr;
  for (const Entry& e : entries())
    if (e.name == wanted) return e.address;
  return nullptr;
}

// The global method signatures must match the shared types exactly.
static_assert(std::is_same_v<decltype(&detail::Len), LenFn>);
static_assert(std::is_same_v<decltype(&detail::Mid), MidFn>);
static_assert(std::is_same_v<decltype(&detail::Right), RightFn>);
static_assert(std::is_same_v<decltype(&detail::Format), FormatFn>);

}  // namespace

HostResolver resolver() { return &Resolve; }

// Built once from the table, so the names keep its order and the span stays valid. The size 11 is
// repeated here and must follow the table's.
std::span<const std::string_view> entry_names() {
  static const std::array<std::string_view, 11> names = [] {
    std::array<std::string_view, 11> n;
    for (size_t i = 0; i < n.size(); ++i) n[i] = entries()[i].name;
    return n;
  }();
  return names;
}

std::span<const std::string_view> global_method_declarations() { return kGlobalDeclarations; }

void set_version(std::optional<double> version) { registry().version = version; }

// Gives nothing in the same two cases in which Resolve refuses REALGetRBVersion.
std::optional<double> reported_version() {
  if (registry().withheld.count("REALGetRBVersion") != 0) return std::nullopt;
  return registry().version;
}

// Affects later lookups only: an address the plug-in already holds keeps working. Only reset lifts
// it.
void withhold(std::string_view entryName) { registry().withheld.emplace(entryName); }

void withhold_global_method(std::string_view declaration) { registry().withheldGlobals.emplace(declaration); }

// Reads without inserting, so asking about a name never requested gives 0 and leaves no entry.
int64_t lookup_count(std::string_view name) {
  const auto& lookups = registry().lookups;
  auto it = lookups.find(name);
  return it == lookups.end() ? 0 : it->second;
}

// Also drops the registered methods and classes, so pointers from find_class are invalid
// afterwards. Live strings are left alone; reset_strings handles those.
void reset() {
  registry() = Registry{};
  set_comparison(Comparison::CodePoint);
}

const std::vector<Method>& global_methods() { return registry().globals; }

const std::vector<Class>& classes() { return registry().classes; }

// Names in the host language are case-insensitive.
const Class* find_class(std::string_view name) {
  // With duplicate names the class registered first wins. The pointer goes into the vector, so
  // another class registration may invalidate it.
  for (const Class& cls : registry().classes)
    if (ascii::same_ignoring_case(cls.name, name)) return &cls;
  return nullptr;
}

int32_t registered_version() { return registry().registeredVersion; }

// The plug-in may look up entries and register during this call, so set_version and the withhold
// functions must come before it to affect those lookups. A null function does nothing.
void start_plugin(PluginMainFn pluginMain) {
  if (pluginMain != nullptr) pluginMain(resolver());
}

}  // namespace host
