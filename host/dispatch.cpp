// Calling registered functions by their declarations, and the instances of
// registered classes.
//
// Every argument of a registered function travels either as one
// pointer-sized integer word (Integer, Boolean, Color, String, the instance)
// or as a double, on every target this host runs on. So the dispatcher turns
// the arguments into a list of words and doubles, picks the function-pointer
// type with that exact sequence (one template instantiation per sequence of
// up to kMaxArguments, for each of the three result classes), and calls it.
// Word results are narrowed to the declared type: a Boolean is its low byte,
// Integer and Color their low 32 bits.
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "host/host.h"
#include "host/internal.h"

namespace host {

// The plug-in is handed memory and not this record. The definition is kept because
// destroy_instance needs its destructor.
struct Instance {
  const ClassDefinition* definition = nullptr;
  unsigned char* memory = nullptr;
};

namespace {

constexpr size_t kMaxArguments = 5;  // the instance plus four parameters
constexpr unsigned char kHeaderFill = 0x5A;
constexpr unsigned char kDataFill = 0xA5;  // catches constructors that miss a field

// isDouble says which of word and real counts; the other keeps its zero.
struct Argument {
  bool isDouble = false;
  intptr_t word = 0;
  double real = 0.0;
};

template <typename R, typename... A>
R invoke(void* function, A... arguments) {
  using Fn = R(HOST_CALL*)(A...);
  // The cast drops all type checking, so the argument types must match what the function really
  // takes. They come from the declaration alone, and a wrong declaration makes the call undefined.
  return reinterpret_cast<Fn>(function)(arguments...);
}

// Turns the run-time list into a compile-time one, a step for each argument. For an instance and
// 1234.5, Done grows from nothing to intptr_t and then to intptr_t, double, and invoke calls a
// function of those two. Lengths 0 to 5 give 63 sequences for each result type, and a sixth
// argument would add 64.
template <typename R, typename... Done>
R call_with(void* function, const Argument* next, size_t remaining, Done... done) {
  // Ends the template recursion, which would otherwise have no limit. Whatever remains is not
  // looked at here, so call must refuse longer lists beforehand.
  if constexpr (sizeof...(Done) >= kMaxArguments) {
    return invoke<R, Done...>(function, done...);
  } else {
    if (remaining == 0) return invoke<R, Done...>(function, done...);
    if (next->isDouble) return call_with<R, Done..., double>(function, next + 1, remaining - 1, done..., next->real);
    return call_with<R, Done..., intptr_t>(function, next + 1, remaining - 1, done..., next->word);
  }
}

using ascii::lower;
using ascii::same_ignoring_case;

std::string_view trim(std::string_view text) {
  while (!text.empty() && AsciiIsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && AsciiIsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// An unknown name gives nullopt, which makes the whole declaration unreadable.
std::optional<Type> type_named(std::string_view name) {
  const std::string n = lower(trim(name));
  if (n == "integer" || n == "int32") return Type::Integer;
  if (n == "boolean") return Type::Boolean;
  if (n == "double") return Type::Double;
  if (n == "color") return Type::Color;
  if (n == "string") return Type::String;
  return std::nullopt;
}

// "x as Type" -> the type; splits at the last whitespace-delimited "as".
std::optional<Type> type_after_as(std::string_view text) {
  text = trim(text);
  // i is the end of the candidate and at its start; stopping at 2 keeps the subtraction from
  // wrapping. In "x as Integer" the match is at 2, with spaces at 1 and 4, and the rest names the
  // type. The letters as inside a longer word fail the space tests.
  for (size_t i = text.size(); i >= 2; --i) {
    const size_t at = i - 2;
    if (!same_ignoring_case(text.substr(at, 2), "as")) continue;
    // A match at the very start counts too, so a parameter may be declared without a name, as in
    // "as Integer".
    const bool spaceBefore = at == 0 || AsciiIsSpace(text[at - 1]);
    const bool spaceAfter = i < text.size() && AsciiIsSpace(text[i]);
    if (spaceBefore && spaceAfter) return type_named(text.substr(i));
  }
  return std::nullopt;
}

bool valid_identifier(std::string_view name) {
  if (name.empty() || !(AsciiIsLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name)
    if (!(AsciiIsLetterOrDigit(c) || c == '_')) return false;
  return true;
}

// Declarations are cached by their text, unreadable ones included, so each text is parsed once.
// The returned pointer stays valid because map nodes do not move and nothing is erased.
const Declaration* declaration_of(const Method& method) {
  static std::map<std::string, std::optional<Declaration>, std::less<>> cache;
  auto it = cache.find(method.declaration);
  if (it == cache.end()) it = cache.emplace(method.declaration, parse_declaration(method.declaration)).first;
  return it->second ? &*it->second : nullptr;
}

// Recognises a method by its address inside a class's vector. A copy of a registered Method is not
// found, so callers must pass on the very object that find_method returned.
bool is_instance_method(const Method& method) {
  for (const Class& cls : classes()) {
    const auto& m = cls.instanceMethods;
    if (!m.empty() && &method >= m.data() && &method < m.data() + m.size()) return true;
  }
  return false;
}

// The value must hold exactly the declared type, with one exception: an Integer is accepted for a
// Double, which represents every int32_t exactly.
std::optional<Argument> convert(Type type, const Value& value) {
  Argument a;
  switch (type) {
    case Type::Integer:
      if (auto* v = std::get_if<int32_t>(&value)) return a.word = *v, a;
      return std::nullopt;
    case Type::Boolean:
      if (auto* v = std::get_if<bool>(&value)) return a.word = *v ? 1 : 0, a;
      return std::nullopt;
    case Type::Double:
      a.isDouble = true;
      if (auto* v = std::get_if<double>(&value)) return a.real = *v, a;
      if (auto* v = std::get_if<int32_t>(&value)) return a.real = *v, a;
      return std::nullopt;
    case Type::Color:
      if (auto* v = std::get_if<Color>(&value)) return a.word = static_cast<intptr_t>(v->value), a;
      return std::nullopt;
    case Type::String:
      // The pointer itself is the word. Nothing is locked or released here; that stays with the
      // caller.
      if (auto* v = std::get_if<HostString>(&value)) return a.word = reinterpret_cast<intptr_t>(*v), a;
      return std::nullopt;
    case Type::None:
      return std::nullopt;
  }
  return std::nullopt;
}

// Lets call and destroy_instance test a pointer by its value before they read through it.
std::set<Instance*>& live_instances() {
  static std::set<Instance*> live;
  return live;
}

}  // namespace

// For "Format(v as Double, p as String) as String" the name is Format, the parameters are Double
// and String, and the result is String. With no type at the end, the result keeps its default.
std::optional<Declaration> parse_declaration(std::string_view text) {
  text = trim(text);
  Declaration d;
  const size_t open = text.find('(');
  std::string_view head = open == std::string_view::npos ? text : text.substr(0, open);
  std::string_view tail;
  if (open != std::string_view::npos) {
    const size_t close = text.find(')', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inside = trim(text.substr(open + 1, close - open - 1));
    while (!inside.empty()) {
      const size_t comma = inside.find(',');
      std::string_view parameter = trim(inside.substr(0, comma));
      auto type = type_after_as(parameter);
      // An empty parameter, as between two commas, has no type and fails here.
      if (!type) return std::nullopt;
      d.parameters.push_back(*type);
      if (comma == std::string_view::npos) break;
      inside = inside.substr(comma + 1);
      if (trim(inside).empty()) return std::nullopt;  // a trailing comma
    }
    d.name = std::string(trim(head));
    tail = trim(text.substr(close + 1));
    if (!tail.empty()) {
      // The tail is trimmed, so a space as its third character means that a type name still
      // follows.
      if (tail.size() < 3 || !same_ignoring_case(tail.substr(0, 2), "as") || !AsciiIsSpace(tail[2]))
        return std::nullopt;
      auto type = type_named(tail.substr(2));
      if (!type) return std::nullopt;
      d.result = *type;
    }
  } else {
    // "Name as Type" or a bare "Name".
    const size_t space = head.find_first_of(" \t");
    d.name = std::string(head.substr(0, space));
    if (space != std::string_view::npos) {
      auto type = type_after_as(head);
      // The type is found from the last as, while the text after the name must also begin with as.
      // This refuses "Name extra as Integer".
      if (!type || !same_ignoring_case(trim(head.substr(space)).substr(0, 2), "as")) return std::nullopt;
      d.result = *type;
    }
  }
  // Also catches a head of two words, such as "Sub Name(", because a space is no identifier
  // character.
  if (!valid_identifier(d.name)) return std::nullopt;
  return d;
}

std::optional<Value> call(const Method& method, std::span<const Value> arguments, Instance* instance) {
  const Declaration* d = declaration_of(method);
  if (d == nullptr || method.function == nullptr) return std::nullopt;
  if (arguments.size() != d->parameters.size()) return std::nullopt;
  // A registered instance method needs its instance; anything called with an
  // instance gets its address first.
  if (instance == nullptr && is_instance_method(method)) return std::nullopt;
  // The lookup comes before instance->memory is read, so a destroyed instance is refused without
  // being touched.
  if (instance != nullptr && live_instances().count(instance) == 0) return std::nullopt;

  Argument list[kMaxArguments];
  size_t count = 0;
  // The instance takes the first of the five places, which leaves four for parameters.
  if (instance != nullptr) list[count++].word = reinterpret_cast<intptr_t>(instance->memory);
  if (count + arguments.size() > kMaxArguments) return std::nullopt;
  for (size_t i = 0; i < arguments.size() && count < kMaxArguments; ++i) {
    auto a = convert(d->parameters[i], arguments[i]);
    if (!a) return std::nullopt;
    list[count++] = *a;
  }

  // Nothing and Double need function types of their own; the other results share the word call
  // below. A function without a result gives an empty Value, while nullopt means the call was
  // refused.
  switch (d->result) {
    case Type::None:
      call_with<void>(method.function, list, count);
      return Value{};
    case Type::Double:
      return Value{call_with<double>(method.function, list, count)};
    default:
      break;
  }
  const intptr_t word = call_with<intptr_t>(method.function, list, count);
  switch (d->result) {
    case Type::Integer:
      // Going through unsigned types drops the upper half: a word whose low 32 bits are FFFFFFFF
      // becomes -1 whatever stands above them.
      return Value{static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(word)))};
    case Type::Boolean:
      // A word of 0x1100 is False, since its low byte is zero.
      return Value{(static_cast<uintptr_t>(word) & 0xFF) != 0};
    case Type::Color:
      return Value{Color{static_cast<uint32_t>(static_cast<uintptr_t>(word))}};
    case Type::String:
      return Value{reinterpret_cast<HostString>(word)};
    default:
      return std::nullopt;
  }
}

// Instance methods are searched first and win over a class method with the same name and count.
// Overloads differ by count alone, not by type. Unreadable declarations are passed over, and the
// flag is false when nothing is found.
const Method* find_method(const Class& cls, std::string_view name, size_t argumentCount, bool* isInstanceMethod) {
  auto search = [&](const std::vector<Method>& methods) -> const Method* {
    for (const Method& m : methods) {
      const Declaration* d = declaration_of(m);
      if (d != nullptr && same_ignoring_case(d->name, name) && d->parameters.size() == argumentCount) return &m;
    }
    return nullptr;
  };
  if (const Method* m = search(cls.instanceMethods)) {
    if (isInstanceMethod != nullptr) *isInstanceMethod = true;
    return m;
  }
  if (isInstanceMethod != nullptr) *isInstanceMethod = false;
  return search(cls.classMethods);
}

const Method* find_global(std::string_view name, size_t argumentCount) {
  for (const Method& m : global_methods()) {
    const Declaration* d = declaration_of(m);
    if (d != nullptr && same_ignoring_case(d->name, name) && d->parameters.size() == argumentCount) return &m;
  }
  return nullptr;
}

Instance* create_instance(const Class& cls) {
  const ClassDefinition* def = cls.definition;
  if (def == nullptr) return nullptr;
  const size_t offset = def->dataOffset;
  const size_t total = offset + def->dataSize;
  auto* instance = new Instance;
  instance->definition = def;
  // At least one byte is asked for, because malloc(0) may return null.
  instance->memory = static_cast<unsigned char*>(std::malloc(total == 0 ? 1 : total));
  std::memset(instance->memory, kHeaderFill, offset);
  std::memset(instance->memory + offset, kDataFill, def->dataSize);
  // Entered before the constructor runs, so the instance already counts as live while it does.
  live_instances().insert(instance);
  if (auto hook = reinterpret_cast<InstanceHook>(def->constructor)) hook(instance->memory);
  return instance;
}

void destroy_instance(Instance* instance) {
  // erase reports whether the instance was live, so a second call does nothing. It is removed
  // before its destructor runs, and calls on it are refused from then on.
  if (instance == nullptr || live_instances().erase(instance) == 0) return;
  // The destructor still needs the memory, so it runs before the block is freed.
  if (auto hook = reinterpret_cast<InstanceHook>(instance->definition->destructor)) hook(instance->memory);
  std::free(instance->memory);
  delete instance;
}

void* instance_address(Instance* instance) { return instance == nullptr ? nullptr : instance->memory; }

size_t live_instance_count() { return live_instances().size(); }

}  // namespace host
