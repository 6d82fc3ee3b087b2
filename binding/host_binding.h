// The plug-in's side of the host interface: every host service, reached by
// name through the resolver that REALPluginMain received.
//
// The string services "REALBuildString", "REALLockString" and
// "REALUnlockString" are bound at start-up; every other entry is looked up on
// first use and kept in a process-wide slot (an empty slot is looked up again
// next time). A missing entry makes its wrapper do nothing: registration is
// skipped, the version counts as 0.0, comparisons count as unequal and string
// operations yield null or 0.
#pragma once

#include "binding/host_types.h"

// Start-up: keeps the resolver for lazy lookups, binds the three string
// services.
void HostSetResolver(HostResolver resolver);
void HostBindStringServices(void);
// Looks an entry up through the kept resolver (null without one).
void* HostResolve(const char* entryName);
// Empties every slot and forgets the resolver, as in a freshly loaded library.
void HostBindingResetForTests(void);

void HostRegisterPluginVersion(int32_t version);
double HostGetRBVersion(void);
void HostRegisterMethod(MethodEntry* entry);
void HostRegisterClass(ClassDefinition* definition);

// String services. Results carry one reference owned by the caller.
HostString HostBuildString(const void* bytes, uint32_t byteCount);
void HostLockString(HostString s);
void HostUnlockString(HostString s);
// Whether the plug-in can hold a reference to a string the host made: only
// then may it keep one across calls.
bool HostHoldsStrings(void);
void HostSetStringEncoding(HostString s, uint32_t encoding);
// Builds from bytes and tags the string, when it was built.
HostString HostBuildTaggedString(const void* bytes, uint32_t byteCount, uint32_t encoding);
// Text a system call wrote, `length` characters without the terminator: the
// UTF-16 units of a wide call tagged 256, the bytes of an ANSI call untagged
// (they are in the system's code page).
HostString HostBuildSystemText(const char16_t* units, uint32_t length);
HostString HostBuildSystemText(const char* bytes, uint32_t length);
// True exactly when the host compares the strings equal.
bool HostStringsEqual(HostString a, HostString b);
// The host's comparison as it answers: below 0, 0 or above 0 (0 without
// the comparison). Only meaningful as an order where HostOrdersByCodePoint.
int32_t HostStringCompare(HostString a, HostString b);
// Whether the host's comparison orders strings by code point, consistently:
// probed once per process (a few strings across ASCII case, Latin-1, the
// BMP and beyond it, each pair compared both ways) and kept. Where it does
// not hold, the plug-in relies on the comparison for "equal or not" alone.
bool HostOrdersByCodePoint(void);
// a followed by b; both stay the caller's.
HostString HostAddString(HostString a, HostString b);
// a followed by b, as HostAddString, except that the join takes over the
// reference of the operand(s) its name says: the caller gives them up, and the
// join releases them. Where the host can join strings and one operand is
// null, the other one, when it is taken, is the result itself: the same text
// a join would copy, without a copy. Null and null give null.
HostString HostJoinTakingBoth(HostString a, HostString b);
HostString HostJoinTakingFirst(HostString a, HostString b);
HostString HostJoinTakingSecond(HostString a, HostString b);

// Whether the host can read a text a character at a time: it offers Len, Mid
// and the comparison (and the string services, without which nothing is
// read). Where it can, a text the plug-in wrote itself reads the same from
// its own bytes as through the host.
bool HostReadsCharacters(void);

// Host global methods loaded through "REALLoadGlobalMethod".
int32_t HostLen(HostString s);
HostString HostMid(HostString source, int32_t start, int32_t length);  // 1-based
HostString HostRight(HostString s, int32_t count);
HostString HostFormat(double value, HostString format);

// The plug-in data inside an instance of a registered class.
void* GetInstanceData(void* instance, const ClassDefinition* definition);
