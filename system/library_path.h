// The absolute name of a system library on Windows where the loader cannot
// be told to search the system directory alone (no AddDllDirectory): the
// directory, "\" and the library's name, in a buffer of MAX_PATH bytes. A
// plain function of its arguments, so that its bound is tested on any
// system; inline, so that the compiler sees the caller's buffer and bounds
// the copy by it (out of line, the 64-bit DLL would import memcpy).
#pragma once

#include <stddef.h>
#include <string.h>

// `path`, of `capacity` bytes, holds the system directory as
// GetSystemDirectoryA leaves it: `directoryLength` characters (its UINT
// answer), 0 where the call failed and `capacity` or more where the directory
// did not fit. Appends "\" and `fileName` with its terminator and answers
// true; answers false, writing nothing, where the directory is unknown or
// the joined name and its terminator do not fit in `capacity` bytes.
inline bool SysJoinSystemLibraryPath(char* path, size_t capacity, unsigned directoryLength, const char* fileName) {
  const size_t nameLength = strlen(fileName);
  if (directoryLength == 0 || directoryLength + 1 + nameLength >= capacity) return false;
  path[directoryLength] = '\\';
  memcpy(path + directoryLength + 1, fileName, nameLength + 1);
  return true;
}
