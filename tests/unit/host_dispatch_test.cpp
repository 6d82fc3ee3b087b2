// The stand-in host's declaration parser, dispatcher, registration entries
// and instances, exercised with small functions and a miniature plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/call.h"
#include "host/host.h"

namespace {

using host::Type;

// For a row that is not valid, the fields after valid are not looked at. Type::None as the result
// stands for a declaration that returns nothing, such as Reset().
struct ParseCase {
  const char* text;
  bool valid;
  const char* name;
  std::vector<Type> parameters;
  Type result;
};

// A parameter needs both a name and a type, but only the types are kept: "a AS integer ,b as
// DOUBLE" leaves Integer and Double. Keywords and type names are read in any case, and the
// parentheses may be left out when there are no parameters. An unknown type, a comma with nothing
// behind it or a result without "as" refuses the whole declaration.
TEST(HostDeclarations, Parse) {
  const ParseCase cases[] = {
      {"GetSystemEncoding as Integer", true, "GetSystemEncoding", {}, Type::Integer},
      {"ComputerName() as String", true, "ComputerName", {}, Type::String},
      {"UserName(useShortName as Boolean) as String", true, "UserName", {Type::Boolean}, Type::String},
      {"Format(value as Double, positiveFormat as String,negativeFormat as String) as String", true, "Format",
       {Type::Double, Type::String, Type::String}, Type::String},
      {"GetLabelColor(labelNumber as Integer) as Color", true, "GetLabelColor", {Type::Integer}, Type::Color},
      {"  Mixed ( a AS integer ,b as DOUBLE )  As boolean ", true, "Mixed", {Type::Integer, Type::Double},
       Type::Boolean},
      {"Reset()", true, "Reset", {}, Type::None},
      {"Reset", true, "Reset", {}, Type::None},
      {"Take(s as String)", true, "Take", {Type::String}, Type::None},
      {"Bad(x as Widget) as String", false, "", {}, Type::None},
      {"Bad(x) as String", false, "", {}, Type::None},
      {"Bad(x as Integer as String", false, "", {}, Type::None},
      {"Bad(x as Integer,) as String", false, "", {}, Type::None},
      {"Bad() String", false, "", {}, Type::None},
      {"Bad() as Widget", false, "", {}, Type::None},
      {"(x as Integer) as String", false, "", {}, Type::None},
      {"", false, "", {}, Type::None},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = host::parse_declaration(c.text);
    // Checks both directions, so a malformed declaration that parses fails the row as well.
    ASSERT_EQ(d.has_value(), c.valid);
    if (!d) continue;
    EXPECT_EQ(d->name, c.name);
    EXPECT_EQ(d->parameters, c.parameters);
    EXPECT_EQ(d->result, c.result);
  }
}

// ---- small functions of every calling class ----

int32_t HOST_CALL Subtract(int32_t a, int32_t b) { return a - b; }
HostBoolean HOST_CALL Negate(HostBoolean b) { return b ? 0 : 1; }
// Floating-point and integer parameters alternate, and the arguments play different parts in the
// result, so a mix-up in passing them shows: 1.5 * 2 + 0.25 + 0.5 is 3.75.
double HOST_CALL Mix(double a, int32_t b, double c, HostBoolean d) { return a * b + c + (d ? 0.5 : 0.0); }
// Sets the top byte, so the result uses the highest of its 32 bits and must come back as an
// unsigned value: 0x123456 gives 0xFF123456.
HostColor HOST_CALL Shade(int32_t n) { return 0xFF000000u | static_cast<uint32_t>(n); }
HostColor HOST_CALL SameColor(HostColor c) { return c; }
// Returns its own argument, so it takes a further lock for the result. The caller then owns one
// reference through the result beside the one it already had.
HostString HOST_CALL Keep(HostString s) {
  host::lock(s);
  return s;
}
// Sink returns nothing, so this variable is the proof that the call took place with its argument
// intact.
int32_t gSunk = 0;
void HOST_CALL Sink(int32_t n) { gSunk = n; }
// Words wider than the declared result: the host must narrow them.
intptr_t HOST_CALL WideFalse() { return static_cast<intptr_t>(0x7F00); }
// Where a word has 64 bits the shift is by 32, so the word returned is 0x100000005 and gives 5
// only once it is cut to 32 bits. Where it has 32 bits there is nothing above and high is 0.
// WideFalse does the same for a Boolean: 0x7F00 is nonzero as a word, but its low byte is 0.
intptr_t HOST_CALL WideInteger() {
  const intptr_t high = sizeof(intptr_t) > 4 ? intptr_t{1} << (sizeof(intptr_t) * 4) : 0;
  return high | 5;
}
// A string counts as 1 when it is not null. The row below passes a string, 0.5, a null string and
// 2, which gives 1 + 0.5 + 0 + 2 = 3.5.
double HOST_CALL Five(HostString a, double b, HostString c, int32_t d) {
  return (a != nullptr) + b + (c != nullptr) + d;
}

// The cast drops the function's C++ type, so the declaration text is all that tells the host how
// to call it. The two must agree, as the compiler can no longer check them against each other.
host::Method M(const char* declaration, auto function) {
  return host::Method{declaration, reinterpret_cast<void*>(function)};
}

// An expected empty Value and nullopt differ: the first is a call that succeeded without a result,
// as with Sink, the second a call that was refused.
struct CallCase {
  host::Method method;
  std::vector<host::Value> arguments;
  std::optional<host::Value> expected;  // nullopt: the arguments are refused
};

TEST(HostDispatch, CallsEverySignatureClass) {
  host::reset_strings();
  HostString text = host::make_utf8("x");
  // The widening goes one way: the Integer 1 passes as a Double and Mix gives 1 * 2 + 0 + 0 = 2.0,
  // while 2.0 is refused where an Integer is declared. An Integer is not taken for a Boolean or a
  // Color either. A null HostString still counts as a String.
  const CallCase cases[] = {
      {M("Subtract(a as Integer, b as Integer) as Integer", &Subtract), {int32_t{7}, int32_t{10}}, int32_t{-3}},
      {M("Negate(b as Boolean) as Boolean", &Negate), {true}, false},
      {M("Negate(b as Boolean) as Boolean", &Negate), {false}, true},
      {M("Mix(a as Double, b as Integer, c as Double, d as Boolean) as Double", &Mix),
       {1.5, int32_t{2}, 0.25, true}, 3.75},
      {M("Mix(a as Double, b as Integer, c as Double, d as Boolean) as Double", &Mix),
       {int32_t{1}, int32_t{2}, 0.0, false}, 2.0},  // an Integer passes where a Double is declared
      {M("Shade(n as Integer) as Color", &Shade), {int32_t{0x123456}}, host::Value{host::Color{0xFF123456u}}},
      {M("SameColor(c as Color) as Color", &SameColor), {host::Color{0x80FFFFFFu}},
       host::Value{host::Color{0x80FFFFFFu}}},
      {M("Keep(s as String) as String", &Keep), {text}, text},
      {M("Sink(n as Integer)", &Sink), {int32_t{42}}, host::Value{}},
      {M("WideFalse() as Boolean", &WideFalse), {}, false},
      {M("WideInteger() as Integer", &WideInteger), {}, int32_t{5}},
      {M("Five(a as String, b as Double, c as String, d as Integer) as Double", &Five),
       {text, 0.5, HostString{nullptr}, int32_t{2}}, 3.5},
      // Refused: wrong count, wrong type, unparsable declaration.
      {M("Subtract(a as Integer, b as Integer) as Integer", &Subtract), {int32_t{1}}, std::nullopt},
      {M("Subtract(a as Integer, b as Integer) as Integer", &Subtract), {int32_t{1}, 2.0}, std::nullopt},
      {M("Negate(b as Boolean) as Boolean", &Negate), {int32_t{1}}, std::nullopt},
      {M("Keep(s as String) as String", &Keep), {true}, std::nullopt},
      {M("SameColor(c as Color) as Color", &SameColor), {int32_t{1}}, std::nullopt},
      {M("Keep(s as Widget) as String", &Keep), {text}, std::nullopt},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.method.declaration);
    auto result = host::call(c.method, c.arguments);
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (!result) continue;
    if (auto* color = std::get_if<host::Color>(&*result)) {
      // Makes sure that the row expects a Color before std::get reads one, as std::get throws on
      // another type.
      ASSERT_TRUE(std::holds_alternative<host::Color>(*c.expected));
      EXPECT_EQ(color->value, std::get<host::Color>(*c.expected).value);
    } else {
      EXPECT_EQ(*result, *c.expected);
    }
    // Gives back the reference that comes with a String result. Without it the count of text,
    // checked after the loop, would still include the lock taken in Keep.
    if (auto* s = std::get_if<HostString>(&*result)) host::unlock(*s);
  }
  EXPECT_EQ(gSunk, 42);
  // One reference is left, the one from make_utf8. Unlocking it must bring the number of live
  // strings to zero.
  EXPECT_EQ(host::refcount_of(text), 1);
  host::unlock(text);
  EXPECT_EQ(host::accounting().live, 0);
}

// ---- a miniature plug-in ----

struct Counter {
  // The running total that both Add methods change and IsZero tests. Its value in the destructor's
  // event tells one instance from another.
  int32_t value;
  int32_t touched;
};

// The log of constructor and destructor runs in the order they happened. SetUp empties it, so a
// test sees only its own events.
std::vector<std::string> gEvents;
// Has static storage because the host keeps a pointer to this record and writes dataOffset into
// it, which Data then reads.
ClassDefinition gCounterClass;

// Finds the plug-in's data inside the host's instance, dataOffset bytes from its start. The offset
// is known only after the class has been registered, so this cannot be used earlier.
Counter* Data(void* instance) {
  return reinterpret_cast<Counter*>(static_cast<char*>(instance) + gCounterClass.dataOffset);
}
void HOST_CALL CounterConstruct(void* instance) {
  Counter* c = Data(instance);
  // Reads value before setting it, to show what the host put there. The cast makes the fill
  // 0xA5A5A5A5 print as 2779096485, where int32_t would give a negative number.
  gEvents.push_back("construct " + std::to_string(static_cast<uint32_t>(c->value)));  // sees the fill
  c->value = 0;
  c->touched = 0;
}
void HOST_CALL CounterDestruct(void* instance) { gEvents.push_back("destruct " + std::to_string(Data(instance)->value)); }
int32_t HOST_CALL CounterAdd(void* instance, int32_t n) { return Data(instance)->value += n; }
HostBoolean HOST_CALL CounterIsZero(void* instance) { return Data(instance)->value == 0; }
// Declared to the host as a second Add. The number of arguments is what tells it from CounterAdd.
int32_t HOST_CALL CounterAddTwo(void* instance, int32_t a, int32_t b) { return Data(instance)->value += a + b; }
// A class-level method gets no instance pointer, unlike the functions above, which receive it
// ahead of their declared arguments.
double HOST_CALL CounterHalf(double x) { return x / 2; }
int32_t HOST_CALL Answer() { return 42; }

// Word 0 of a record is the function, word 2 the declaration, and words 1 and 3 must be zero. The
// tests refer to these records by position: 0 is Add with one argument, 1 is IsZero, 2 is Add with
// two.
MethodEntry gCounterMethods[] = {
    {reinterpret_cast<RecordWord>(&CounterAdd), 0, reinterpret_cast<RecordWord>("Add(n as Integer) as Integer"), 0},
    {reinterpret_cast<RecordWord>(&CounterIsZero), 0, reinterpret_cast<RecordWord>("IsZero() as Boolean"), 0},
    {reinterpret_cast<RecordWord>(&CounterAddTwo), 0,
     reinterpret_cast<RecordWord>("Add(a as Integer, b as Integer) as Integer"), 0},
};
MethodEntry gCounterClassMethods[] = {
    {reinterpret_cast<RecordWord>(&CounterHalf), 0, reinterpret_cast<RecordWord>("Half(x as Double) as Double"), 0},
};
MethodEntry gAnswer = {reinterpret_cast<RecordWord>(&Answer), 0, reinterpret_cast<RecordWord>("Answer as Integer"), 0};

// Runs at each start of the plug-in and finds the host's entries by name. The resolver returns an
// untyped function, so each result is cast to the type of that entry before the call, and the type
// has to match the name.
void HOST_CALL MiniPluginMain(HostResolver resolve) {
  reinterpret_cast<RegisterPluginVersionFn>(resolve("RegisterPluginVersion"))(9);
  reinterpret_cast<RegisterMethodFn>(resolve("PluginRegisterMethod"))(&gAnswer);
  // Cleared on each start, because the host wrote a data offset into the record during the
  // previous registration.
  gCounterClass = ClassDefinition{};
  gCounterClass.version = 9;
  gCounterClass.name = reinterpret_cast<RecordWord>("Counter");
  gCounterClass.dataSize = sizeof(Counter);
  gCounterClass.constructor = reinterpret_cast<RecordWord>(&CounterConstruct);
  gCounterClass.destructor = reinterpret_cast<RecordWord>(&CounterDestruct);
  gCounterClass.instanceMethods = reinterpret_cast<RecordWord>(gCounterMethods);
  // The host sees bare pointers to the method tables, so the counts must match the arrays, three
  // here and one for the class methods.
  gCounterClass.instanceMethodCount = 3;
  gCounterClass.classMethods = reinterpret_cast<RecordWord>(gCounterClassMethods);
  gCounterClass.classMethodCount = 1;
  // Comes last, since the host reads the whole record in this call.
  reinterpret_cast<RegisterClassFn>(resolve("PluginRegisterClass"))(&gCounterClass);
}

class HostRegistration : public ::testing::Test {
 protected:
  // The host, the strings and the log are cleared before the plug-in starts, as clearing the host
  // afterwards would drop what the plug-in had just registered.
  void SetUp() override {
    host::reset();
    host::reset_strings();
    gEvents.clear();
    host::start_plugin(&MiniPluginMain);
  }
  // The reset must leave no instance behind. The misuse check applies to all tests of this
  // fixture, so a test that provokes misuse on purpose has to clear the accounting itself before
  // it ends.
  void TearDown() override {
    host::reset();
    EXPECT_EQ(host::live_instance_count(), 0u);
    EXPECT_EQ(host::accounting().misuse, 0);
  }
};

TEST_F(HostRegistration, KeepsWhatThePluginRegistered) {
  EXPECT_EQ(host::registered_version(), 9);
  ASSERT_EQ(host::global_methods().size(), 1u);
  EXPECT_EQ(host::global_methods()[0].declaration, "Answer as Integer");
  const host::Class* cls = host::find_class("Counter");
  ASSERT_NE(cls, nullptr);
  // Compares addresses: the host refers to the plug-in's own record and not to a copy of it.
  EXPECT_EQ(cls->definition, &gCounterClass);
  ASSERT_EQ(cls->instanceMethods.size(), 3u);
  EXPECT_EQ(cls->instanceMethods[2].declaration, "Add(a as Integer, b as Integer) as Integer");
  ASSERT_EQ(cls->classMethods.size(), 1u);
  EXPECT_NE(gCounterClass.dataOffset, 0u) << "the host writes a nonzero data offset into word 4";
  EXPECT_EQ(host::find_class("Nothing"), nullptr);
}

// A record the host cannot use is kept as registered and reported as misuse,
// for a global method and for a class's method alike.
TEST_F(HostRegistration, UnusableMethodRecordsAreMisuse) {
  // These two words make a good record. Each row spoils one word of it, so the report can have no
  // other cause.
  const RecordWord add = reinterpret_cast<RecordWord>(&CounterAdd);
  const RecordWord text = reinterpret_cast<RecordWord>("Add(n as Integer) as Integer");
  const struct {
    const char* label;
    MethodEntry entry;
    const char* report;
  } cases[] = {
      {"no function", {0, 0, text, 0}, "no function"},
      {"no declaration", {add, 0, 0, 0}, "no declaration the host reads"},
      {"unreadable declaration", {add, 0, reinterpret_cast<RecordWord>("Add(n as Whatever)"), 0},
       "no declaration the host reads"},
      {"word 1 set", {add, 1, text, 0}, "words 1 and 3 must be zero"},
      {"word 3 set", {add, 0, text, 4}, "words 1 and 3 must be zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MethodEntry entry = c.entry;
    ClassDefinition definition{};
    definition.version = 9;
    definition.name = reinterpret_cast<RecordWord>("Bad");
    definition.classMethods = reinterpret_cast<RecordWord>(&entry);
    definition.classMethodCount = 1;
    // The same record is registered directly as a global method and then as the one method of the
    // class Bad. The report must name the entry through which it came.
    for (bool asClass : {false, true}) {
      // Starts the count again before each registration, so that exactly one misuse and one report
      // are expected below.
      host::reset_strings();
      if (asClass) {
        reinterpret_cast<RegisterClassFn>(host::resolver()("PluginRegisterClass"))(&definition);
      } else {
        reinterpret_cast<RegisterMethodFn>(host::resolver()("PluginRegisterMethod"))(&entry);
      }
      EXPECT_EQ(host::accounting().misuse, 1) << (asClass ? "class method" : "global method");
      const std::vector<std::string> reports = host::misuse_reports();
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find(asClass ? "PluginRegisterClass" : "PluginRegisterMethod"), std::string::npos);
      EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
    }
  }
  // Clears the misuse provoked above, which TearDown would otherwise count as a failure.
  host::reset_strings();
}

TEST_F(HostRegistration, FindsMethodsByNameAndArgumentCount) {
  const host::Class& cls = *host::find_class("Counter");
  bool isInstance = false;
  // The results are compared as addresses in the class's own lists. Name, in any case, and
  // argument count decide together: "add" with two arguments is record 2, and with three there is
  // no match. isInstance reports which list the method came from.
  EXPECT_EQ(host::find_method(cls, "Add", 1, &isInstance), &cls.instanceMethods[0]);
  EXPECT_TRUE(isInstance);
  EXPECT_EQ(host::find_method(cls, "add", 2, &isInstance), &cls.instanceMethods[2]);
  EXPECT_EQ(host::find_method(cls, "Half", 1, &isInstance), &cls.classMethods[0]);
  EXPECT_FALSE(isInstance);
  EXPECT_EQ(host::find_method(cls, "Add", 3, &isInstance), nullptr);
  EXPECT_EQ(host::find_global("Answer", 0), &host::global_methods()[0]);
  EXPECT_EQ(host::find_global("Answer", 1), nullptr);
}

TEST_F(HostRegistration, InstancesCarryDataAtTheOffsetAndRunTheirHooks) {
  const host::Class& cls = *host::find_class("Counter");
  host::Instance* a = host::create_instance(cls);
  host::Instance* b = host::create_instance(cls);
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0], "construct " + std::to_string(0xA5A5A5A5u)) << "data is filled before the constructor";

  auto call = [&](const host::Method& m, std::vector<host::Value> args, host::Instance* instance) {
    return host::call(m, args, instance);
  };
  // Instance a goes to 5 and then to 5 + 1 + 2 = 8, while b, built from the same class, still
  // answers that it is zero, so each has its own data.
  EXPECT_EQ(call(cls.instanceMethods[0], {int32_t{5}}, a), host::Value{int32_t{5}});
  EXPECT_EQ(call(cls.instanceMethods[2], {int32_t{1}, int32_t{2}}, a), host::Value{int32_t{8}});
  EXPECT_EQ(call(cls.instanceMethods[1], {}, b), host::Value{true});
  EXPECT_EQ(call(cls.instanceMethods[1], {}, nullptr), std::nullopt) << "an instance method needs its instance";
  EXPECT_EQ(call(cls.classMethods[0], {3.0}, nullptr), host::Value{1.5});
  // Reads the total straight from memory, which ties the offset that the host wrote to the address
  // it passes to the methods.
  EXPECT_EQ(Data(host::instance_address(a))->value, 8);

  host::destroy_instance(a);
  host::destroy_instance(b);
  host::destroy_instance(a);  // already gone: ignored
  // "destruct 8" appears once, so the second destroy of a did not run the destructor again.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"construct " + std::to_string(0xA5A5A5A5u),
                                               "construct " + std::to_string(0xA5A5A5A5u), "destruct 8",
                                               "destruct 0"}));
}

// A session's named instances over a class with both kinds of methods: each
// name its own data beside the class's own instance; the class-level method
// only on the class, not through an instance; a name made again
// constructs the new instance before the old one is destroyed.
TEST_F(HostRegistration, SessionsNameInstances) {
  const std::string fill = std::to_string(0xA5A5A5A5u);
  {
    host::Session session;
    // Returns a refusal as "<reason>", for parsing and evaluation alike, so the table can hold
    // results and errors in the same column.
    auto eval = [&session](const char* text) {
      std::string error;
      auto call = host::parse_call(text, &error);
      auto result = call ? session.evaluate(*call, &error) : std::nullopt;
      return result ? *result : "<" + error + ">";
    };
    // The totals show who holds what: a goes from 5 to 6, b stays at 1, and the class's own
    // instance has 2. After a is made again IsZero is True, and adding 0 to b reads its 1 back
    // unchanged.
    const std::pair<const char*, const char*> steps[] = {
        {"a = New Counter", ""},
        {"a.Add(5)", "5"},
        {"Dim b As New Counter", ""},
        {"b.Add(1)", "1"},
        {"Counter.Add(2)", "2"},
        {"A.add(1)", "6"},
        {"Counter.Half(3)", "1.5"},
        {"a.Half(3)", "<Half is a class-level method of Counter: call it on the class, as Counter.Half>"},
        {"a = New Counter", ""},
        {"a.IsZero", "True"},
        {"b.Add(0)", "1"},
    };
    for (const auto& [text, expected] : steps) EXPECT_EQ(eval(text), expected) << text;
    // Four constructions, for a, b, the class's own instance and the new a. The 6 of the old a is
    // destroyed only after the fourth.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"construct " + fill, "construct " + fill, "construct " + fill,
                                                 "construct " + fill, "destruct 6"}));
    EXPECT_EQ(host::live_instance_count(), 3u);
  }
  EXPECT_EQ(host::live_instance_count(), 0u);
  // Asserted first, because the iterator begin() + 5 below is valid only if that many events
  // exist.
  ASSERT_EQ(gEvents.size(), 8u);
  std::vector<std::string> last(gEvents.begin() + 5, gEvents.end());
  // Sorted, so the order in which the session destroys its instances is left open. The three
  // values are 0 for the new a, 1 for b and 2 for the class's own.
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, (std::vector<std::string>{"destruct 0", "destruct 1", "destruct 2"}));
}

TEST_F(HostRegistration, CallsThroughTheRegisteredGlobal) {
  // Answer is declared without parentheses, so it is looked up with no arguments and called with
  // an empty list and no instance.
  EXPECT_EQ(host::call(*host::find_global("Answer", 0), {}), host::Value{int32_t{42}});
}

}  // namespace
