// Types shared by the plug-in and the host that loads it: the opaque string
// handle, the resolver, the registration records and the calling shape of
// every function that crosses the boundary.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Every function the host calls, and every host entry the plug-in calls, uses
// the platform's default C calling convention (cdecl on 32-bit Windows).
#if defined(_WIN32) && !defined(_WIN64)
#define HOST_CALL __cdecl
#else
#define HOST_CALL
#endif

// The host's reference-counted string; null is the empty string.
struct HostStringData;
typedef HostStringData* HostString;

// From an entry name to its address, or null when the host lacks it.
typedef void* (HOST_CALL* HostResolver)(const char* entryName);

// Parameter and result types of registered functions.
typedef uint8_t HostBoolean;  // one byte, nonzero is true
typedef uint32_t HostColor;   // 32-bit colour value
typedef int32_t HostInteger;  // 32-bit signed

// Encoding codes understood by "REALSetStringEncoding".
enum : uint32_t {
  kEncodingUTF16 = 256,
  kEncodingASCII = 1536,
};

// The interface version registered with the host and written into classes.
enum : uint32_t { kPluginInterfaceVersion = 9 };

// One word of a registration record: 32 bits on 32-bit targets, pointer-sized
// elsewhere, so that addresses fit.
typedef uintptr_t RecordWord;

// One registered method: the implementing function, zero, the declaration
// text and zero flags.
struct MethodEntry {
  RecordWord function;
  RecordWord reserved;
  RecordWord declaration;  // const char*, NUL-terminated ASCII
  RecordWord flags;
};

// One registered class. Words not named here stay zero.
struct ClassDefinition {
  RecordWord version;            // 0: interface version
  RecordWord name;               // 1: const char* class name
  RecordWord word2;              // 2
  RecordWord dataSize;           // 3: bytes of plug-in data in every instance
  RecordWord dataOffset;         // 4: written by the host at registration
  RecordWord constructor;        // 5: void (*)(void* instance)
  RecordWord destructor;         // 6: void (*)(void* instance)
  RecordWord word7;              // 7
  RecordWord word8;              // 8
  RecordWord instanceMethods;    // 9: MethodEntry*
  RecordWord instanceMethodCount;// 10
  RecordWord words11to22[12];    // 11..22
  RecordWord classMethods;       // 23: MethodEntry*
  RecordWord classMethodCount;   // 24
};

static_assert(sizeof(MethodEntry) == 4 * sizeof(RecordWord), "MethodEntry is four words");
static_assert(sizeof(ClassDefinition) == 25 * sizeof(RecordWord), "ClassDefinition is 25 words");
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(MethodEntry) == 16, "MethodEntry is 16 bytes on 32-bit targets");
static_assert(sizeof(ClassDefinition) == 100, "ClassDefinition is 100 bytes on 32-bit targets");
#endif

// The host entries, as the resolver hands them out by name.
typedef void(HOST_CALL* RegisterPluginVersionFn)(int32_t version);         // "RegisterPluginVersion"
typedef double(HOST_CALL* GetRBVersionFn)(void);                           // "REALGetRBVersion"
typedef void(HOST_CALL* RegisterMethodFn)(MethodEntry* entry);             // "PluginRegisterMethod"
typedef void(HOST_CALL* RegisterClassFn)(ClassDefinition* definition);     // "PluginRegisterClass"
typedef HostString(HOST_CALL* BuildStringFn)(const char* bytes, int32_t byteCount);  // "REALBuildString"
typedef void(HOST_CALL* LockStringFn)(HostString s);                       // "REALLockString"
typedef void(HOST_CALL* UnlockStringFn)(HostString s);                     // "REALUnlockString"
typedef void(HOST_CALL* SetStringEncodingFn)(HostString s, uint32_t encoding);  // "REALSetStringEncoding"
// "REALLoadGlobalMethod": the first argument is the class, null for globals.
typedef void*(HOST_CALL* LoadGlobalMethodFn)(const char* className, const char* declaration);
typedef int32_t(HOST_CALL* StringCompareFn)(HostString a, HostString b);   // "RuntimeStringCompare"
typedef HostString(HOST_CALL* AddStringFn)(HostString a, HostString b);    // "RuntimeAddString"

// Host global methods loaded through "REALLoadGlobalMethod".
typedef int32_t(HOST_CALL* LenFn)(HostString s);  // "Len(str as String) as Integer"
// "Mid(source as String, start as Integer, length as Integer) as String"
typedef HostString(HOST_CALL* MidFn)(HostString source, int32_t start, int32_t length);
typedef HostString(HOST_CALL* RightFn)(HostString s, int32_t count);  // "Right(s as String, Count as Integer) as String"
typedef HostString(HOST_CALL* FormatFn)(double value, HostString format);  // "Format(value as Double, format as String) as String"

// Constructors and destructors receive the instance.
typedef void (HOST_CALL* InstanceHook)(void* instance);

// The plug-in's only export.
typedef void (HOST_CALL* PluginMainFn)(HostResolver resolver);
