// Binding to the host's services by name. The three string services are bound
// once at start-up; every other entry has one process-wide slot that is filled
// from the resolver on first use. A slot that stays empty is looked up again
// on the next use, so an entry the host offers later is still found.
#include "binding/host_binding.h"

namespace {

HostResolver gResolver = nullptr;

// Bound at start-up.
BuildStringFn gBuildString = nullptr;
LockStringFn gLockString = nullptr;
UnlockStringFn gUnlockString = nullptr;

// Bound lazily.
GetRBVersionFn gGetRBVersion = nullptr;
RegisterMethodFn gRegisterMethod = nullptr;
RegisterClassFn gRegisterClass = nullptr;
SetStringEncodingFn gSetStringEncoding = nullptr;
LoadGlobalMethodFn gLoadGlobalMethod = nullptr;
StringCompareFn gStringCompare = nullptr;
// Whether the comparison orders by code point: 0 not yet probed, 1 it does,
// -1 it does not.
int gOrdersByCodePoint = 0;
AddStringFn gAddString = nullptr;

// Host global methods, loaded through "REALLoadGlobalMethod" by these
// declarations.
constexpr char kLenDeclaration[] = "Len(str as String) as Integer";
constexpr char kMidDeclaration[] = "Mid(source as String, start as Integer, length as Integer) as String";
LenFn gLen = nullptr;
MidFn gMid = nullptr;
RightFn gRight = nullptr;
FormatFn gFormat = nullptr;

// Fills an empty slot from the resolver; true when the slot is filled.
template <typename Fn>
bool Bind(Fn& slot, const char* entryName) {
  if (slot == nullptr) slot = reinterpret_cast<Fn>(HostResolve(entryName));
  return slot != nullptr;
}

// Fills an empty slot with a host global method, found by its declaration.
template <typename Fn>
bool BindGlobal(Fn& slot, const char* declaration) {
  if (slot == nullptr && Bind(gLoadGlobalMethod, "REALLoadGlobalMethod")) {
    slot = reinterpret_cast<Fn>(gLoadGlobalMethod(nullptr, declaration));
  }
  return slot != nullptr;
}

// Strings made by any host entry need the string services to be released.
bool StringServicesBound() { return gBuildString != nullptr; }

// The named joins below, each taking the operands whose flag is set.
HostString Join(HostString a, bool takeA, HostString b, bool takeB) {
  HostString joined = nullptr;
  if (StringServicesBound() && Bind(gAddString, "RuntimeAddString")) {
    if (a == nullptr && b == nullptr) return nullptr;
    if (b == nullptr && takeA) return a;
    if (a == nullptr && takeB) return b;
    joined = gAddString(a, b);
  }
  if (takeA) HostUnlockString(a);
  if (takeB) HostUnlockString(b);
  return joined;
}

}  // namespace

void HostSetResolver(HostResolver resolver) { gResolver = resolver; }

void* HostResolve(const char* entryName) {
  if (gResolver == nullptr) return nullptr;
  return gResolver(entryName);
}

// The three string services are bound together or not at all: without
// "REALLockString" a cached string would reach the host without the reference
// the host later drops, and without "REALUnlockString" nothing made could be
// released. A host lacking any of them gets no strings from the plug-in.
void HostBindStringServices(void) {
  gBuildString = reinterpret_cast<BuildStringFn>(HostResolve("REALBuildString"));
  gUnlockString = reinterpret_cast<UnlockStringFn>(HostResolve("REALUnlockString"));
  gLockString = reinterpret_cast<LockStringFn>(HostResolve("REALLockString"));
  if (gBuildString == nullptr || gUnlockString == nullptr || gLockString == nullptr) {
    gBuildString = nullptr;
    gUnlockString = nullptr;
    gLockString = nullptr;
  }
}

void HostBindingResetForTests(void) {
  gResolver = nullptr;
  gBuildString = nullptr;
  gLockString = nullptr;
  gUnlockString = nullptr;
  gGetRBVersion = nullptr;
  gRegisterMethod = nullptr;
  gRegisterClass = nullptr;
  gSetStringEncoding = nullptr;
  gLoadGlobalMethod = nullptr;
  gStringCompare = nullptr;
  gOrdersByCodePoint = 0;
  gAddString = nullptr;
  gLen = nullptr;
  gMid = nullptr;
  gRight = nullptr;
  gFormat = nullptr;
}

void HostRegisterPluginVersion(int32_t version) {
  // Called once, at entry: no slot is kept.
  RegisterPluginVersionFn registerVersion =
      reinterpret_cast<RegisterPluginVersionFn>(HostResolve("RegisterPluginVersion"));
  if (registerVersion != nullptr) registerVersion(version);
}

double HostGetRBVersion(void) {
  if (!Bind(gGetRBVersion, "REALGetRBVersion")) return 0.0;
  return gGetRBVersion();
}

void HostRegisterMethod(MethodEntry* entry) {
  if (Bind(gRegisterMethod, "PluginRegisterMethod")) gRegisterMethod(entry);
}

void HostRegisterClass(ClassDefinition* definition) {
  if (Bind(gRegisterClass, "PluginRegisterClass")) gRegisterClass(definition);
}

HostString HostBuildString(const void* bytes, uint32_t byteCount) {
  if (gBuildString == nullptr) return nullptr;
  return gBuildString(static_cast<const char*>(bytes), static_cast<int32_t>(byteCount));
}

// The host ignores null strings here: they are not passed.
void HostLockString(HostString s) {
  if (s != nullptr && gLockString != nullptr) gLockString(s);
}

void HostUnlockString(HostString s) {
  if (s != nullptr && gUnlockString != nullptr) gUnlockString(s);
}

bool HostHoldsStrings(void) { return gLockString != nullptr && gUnlockString != nullptr; }

void HostSetStringEncoding(HostString s, uint32_t encoding) {
  if (Bind(gSetStringEncoding, "REALSetStringEncoding")) gSetStringEncoding(s, encoding);
}

HostString HostBuildTaggedString(const void* bytes, uint32_t byteCount, uint32_t encoding) {
  HostString s = HostBuildString(bytes, byteCount);
  if (s != nullptr) HostSetStringEncoding(s, encoding);
  return s;
}

HostString HostBuildSystemText(const char16_t* units, uint32_t length) {
  return HostBuildTaggedString(units, length * 2, kEncodingUTF16);
}

HostString HostBuildSystemText(const char* bytes, uint32_t length) { return HostBuildString(bytes, length); }

bool HostStringsEqual(HostString a, HostString b) {
  if (!Bind(gStringCompare, "RuntimeStringCompare")) return false;
  return gStringCompare(a, b) == 0;
}

int32_t HostStringCompare(HostString a, HostString b) {
  if (!Bind(gStringCompare, "RuntimeStringCompare")) return 0;
  return gStringCompare(a, b);
}

namespace {

// Probe texts in ascending code point order: ASCII case on both sides of
// "_", Latin-1, the BMP on both sides of the surrogates, and beyond it (a
// host that orders UTF-16 units puts U+1D11E below U+FF21).
struct OrderProbe {
  const char* bytes;  // UTF-8
  uint32_t length;
};
const OrderProbe kOrderProbes[] = {
    {"A", 1}, {"Z", 1}, {"_", 1}, {"a", 1}, {"b", 1}, {"\xC3\x89", 2},
    {"\xE2\x82\xAC", 3}, {"\xEF\xBC\xA1", 3}, {"\xF0\x9D\x84\x9E", 4},
};
constexpr int kOrderProbeCount = sizeof kOrderProbes / sizeof kOrderProbes[0];
constexpr uint32_t kEncodingUTF8 = 0x08000100;

int Sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Every pair compared both ways must answer as the probes' order does; that
// holds the order total and transitive over them.
bool ProbeOrder() {
  HostString probes[kOrderProbeCount] = {};
  bool ordered = Bind(gStringCompare, "RuntimeStringCompare");
  for (int i = 0; ordered && i < kOrderProbeCount; ++i) {
    probes[i] = HostBuildTaggedString(kOrderProbes[i].bytes, kOrderProbes[i].length, kEncodingUTF8);
    ordered = probes[i] != nullptr;
  }
  for (int i = 0; ordered && i < kOrderProbeCount; ++i)
    for (int j = 0; ordered && j < kOrderProbeCount; ++j)
      ordered = Sign(gStringCompare(probes[i], probes[j])) == Sign(i - j);
  for (HostString p : probes) HostUnlockString(p);
  return ordered;
}

}  // namespace

bool HostOrdersByCodePoint(void) {
  if (gOrdersByCodePoint == 0) {
    // Without the comparison nothing is probed: it may be offered later.
    if (!StringServicesBound() || !Bind(gStringCompare, "RuntimeStringCompare")) return false;
    gOrdersByCodePoint = ProbeOrder() ? 1 : -1;
  }
  return gOrdersByCodePoint > 0;
}

HostString HostAddString(HostString a, HostString b) {
  if (!StringServicesBound() || !Bind(gAddString, "RuntimeAddString")) return nullptr;
  return gAddString(a, b);
}

HostString HostJoinTakingBoth(HostString a, HostString b) { return Join(a, true, b, true); }
HostString HostJoinTakingFirst(HostString a, HostString b) { return Join(a, true, b, false); }
HostString HostJoinTakingSecond(HostString a, HostString b) { return Join(a, false, b, true); }

bool HostReadsCharacters(void) {
  return StringServicesBound() && BindGlobal(gLen, kLenDeclaration) && BindGlobal(gMid, kMidDeclaration) &&
         Bind(gStringCompare, "RuntimeStringCompare");
}

int32_t HostLen(HostString s) {
  if (!BindGlobal(gLen, kLenDeclaration)) return 0;
  return gLen(s);
}

HostString HostMid(HostString source, int32_t start, int32_t length) {
  if (!StringServicesBound() || !BindGlobal(gMid, kMidDeclaration)) return nullptr;
  return gMid(source, start, length);
}

HostString HostRight(HostString s, int32_t count) {
  if (!StringServicesBound() || !BindGlobal(gRight, "Right(s as String, Count as Integer) as String")) return nullptr;
  return gRight(s, count);
}

HostString HostFormat(double value, HostString format) {
  if (!StringServicesBound() || !BindGlobal(gFormat, "Format(value as Double, format as String) as String")) return nullptr;
  return gFormat(value, format);
}

void* GetInstanceData(void* instance, const ClassDefinition* definition) {
  return static_cast<char*>(instance) + definition->dataOffset;
}
