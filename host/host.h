// The stand-in host: what loads the plug-in where the real host application is
// absent. Tests use it as a library; people use it through the harness.
//
//  - strings: reference counted, tagged with an encoding, with accounting;
//  - the resolver: every host entry by name, any of them can be withheld;
//  - registration: the records the plug-in registers, kept as registered;
//  - dispatch: calls a registered function by its declaration.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "binding/host_types.h"

namespace host {

// ---- strings ---------------------------------------------------------------

// Encodings a host string can carry. Untagged strings hold the system's byte
// encoding (UTF-8 on Linux, the ANSI code page on Windows). The harness builds
// its literals as UTF-8.
enum Encoding : uint32_t {
  kUntagged = 0,
  kUTF16 = kEncodingUTF16,
  kASCII = kEncodingASCII,
  kUTF8 = 0x08000100,
};

// A new string with one reference owned by the caller (release with unlock()).
HostString make_string(std::string_view bytes, uint32_t encoding);
HostString make_utf8(std::string_view utf8);
void lock(HostString s);
void unlock(HostString s);

// Inspection; null is the empty string. Invalid handles give empty answers
// and are reported like any other misuse.
std::string_view bytes_of(HostString s);
uint32_t encoding_of(HostString s);
std::string to_utf8(HostString s);  // decoded by its tag
int32_t length_of(HostString s);    // in characters
int32_t refcount_of(HostString s);
bool is_live(HostString s);

struct Accounting {
  int64_t live = 0;         // strings alive now
  int64_t created = 0;      // strings made since the last reset
  int64_t operations = 0;   // calls of any host string entry since the last reset
  int64_t misuse = 0;       // unlocks of dead or foreign handles, bad arguments
};
Accounting accounting();
// Messages that describe each misuse, oldest first.
std::vector<std::string> misuse_reports();
// Frees every live string and clears the counters and reports.
void reset_strings();

// ---- resolver --------------------------------------------------------------

// The resolver to hand to REALPluginMain.
HostResolver resolver();
// Entry names the resolver serves, in the order of the host interface.
std::span<const std::string_view> entry_names();
// What the resolver serves; reset() restores the defaults (all entries,
// version 2019.0).
void set_version(std::optional<double> version);  // nullopt withholds "REALGetRBVersion"
std::optional<double> reported_version();          // nullopt when withheld
// Hosts before this version do not understand class records: a plug-in
// gives them its global methods only.
constexpr double kFirstVersionWithClasses = 2006.0;
void withhold(std::string_view entryName);
void withhold_global_method(std::string_view declaration);  // for "REALLoadGlobalMethod"
// How "RuntimeStringCompare" answers. A real host's comparison need not
// order by code point; these play two that do not:
//  - CodePoint: by code point, -1, 0 or 1 (the default);
//  - IgnoringAsciiCase: by code point with ASCII letters folded, so "a" and
//    "A" compare equal;
//  - EqualOrNot: 0 for equal strings, 1 for any others, never an order.
enum class Comparison { CodePoint, IgnoringAsciiCase, EqualOrNot };
void set_comparison(Comparison comparison);
// Forgets registrations, withheld entries and the version, and compares by
// code point again; keeps strings.
void reset();
// How often the plug-in asked for an entry name through the resolver, or for
// a declaration through "REALLoadGlobalMethod" (withheld or not), since reset().
int64_t lookup_count(std::string_view name);
// The declarations "REALLoadGlobalMethod" serves.
std::span<const std::string_view> global_method_declarations();

// ---- registration ----------------------------------------------------------

struct Method {
  std::string declaration;
  void* function = nullptr;
};
struct Class {
  std::string name;
  const ClassDefinition* definition = nullptr;
  std::vector<Method> instanceMethods;
  std::vector<Method> classMethods;
};
const std::vector<Method>& global_methods();
const std::vector<Class>& classes();
const Class* find_class(std::string_view name);
int32_t registered_version();  // what "RegisterPluginVersion" received, -1 if never

// ---- the plug-in -----------------------------------------------------------

// Calls REALPluginMain with this host's resolver.
void start_plugin(PluginMainFn pluginMain);
// Loads a plug-in library (dlopen / LoadLibrary), finds its only export and
// starts it. Returns false, with a reason, when it cannot.
bool load_plugin(const std::string& path, std::string* error);
// What a plug-in library file says about itself, read from the file without
// running it: the DLL's version resource (ProductVersion, SystemLayer) or the
// .so's "LocalePlugin" ELF note. nullopt when the file has no version.
struct PluginFileVersion {
  std::string version;      // e.g. "1.0.1"
  std::string systemLayer;  // "win32", "posix"
};
std::optional<PluginFileVersion> read_plugin_version(const std::string& path);
// Sets the process locale from the environment, as setlocale(LC_ALL, "")
// does. Where a locale the environment names cannot be used, says which and
// what is used instead, in one line; empty otherwise. On Linux that is the C
// locale for every category, as the C library leaves it; under Wine, the
// user locale Wine chose in its place.
std::string use_environment_locale();
// Puts stdout and stderr into binary mode where the platform would translate
// them, so that UTF-8 and line ends pass unchanged: the harness writes the
// same bytes on every platform.
void prepare_output();

// ---- dispatch --------------------------------------------------------------

struct Color {
  uint32_t value = 0;
  friend bool operator==(Color, Color) = default;
};
// A value crossing into or out of a registered function. Strings are host
// strings: arguments stay the caller's, a string result carries the one
// reference that passes to the host, which the caller must unlock.
using Value = std::variant<std::monostate, int32_t, bool, double, Color, HostString>;

// An instance of a registered class, with its plug-in data reserved at the
// offset the host wrote into the definition. The constructor runs on create.
struct Instance;
Instance* create_instance(const Class& cls);
void destroy_instance(Instance* instance);  // runs the destructor
void* instance_address(Instance* instance);
// Instances created and not yet destroyed.
size_t live_instance_count();

// A parsed declaration: "Name(p as Type, ...) as Type".
enum class Type { None, Integer, Boolean, Double, Color, String };
struct Declaration {
  std::string name;
  std::vector<Type> parameters;
  Type result = Type::None;
};
std::optional<Declaration> parse_declaration(std::string_view text);

// Calls a function by its declaration. For instance methods pass the
// instance; its address goes first. Returns nullopt when the arguments do not
// match the declared parameters.
std::optional<Value> call(const Method& method, std::span<const Value> arguments,
                          Instance* instance = nullptr);
// Finds a method by name and argument count.
const Method* find_method(const Class& cls, std::string_view name, size_t argumentCount,
                          bool* isInstanceMethod);
const Method* find_global(std::string_view name, size_t argumentCount);

}  // namespace host
