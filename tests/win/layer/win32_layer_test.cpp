// The win32 system layer built as on systems whose kernel32 lacks
// AddDllDirectory (LOCALE_WIN32_WITHOUT_ADD_DLL_DIRECTORY): each library is
// loaded by the absolute name it composes with the system directory. The
// program lies beside a planted Secur32.dll, which the DLL search path would
// find first.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/system.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string SystemDirectory() {
  char directory[MAX_PATH];
  const UINT n = GetSystemDirectoryA(directory, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(directory, n) : std::string();
}

// Leaves the stack below the caller's frame full of 'x', where the layer's
// path buffer is about to lie: a name copied without its terminator then
// runs on into them.
__attribute__((noinline)) void FillTheStack() {
  volatile char bytes[16384];
  for (volatile char& b : bytes) b = 'x';
}

TEST(Win32LayerWithoutAddDllDirectory, LoadsEachLibraryFromTheSystemDirectory) {
  const std::string directory = SystemDirectory();
  ASSERT_FALSE(directory.empty());
  for (const char* name : {"Kernel32.dll", "Advapi32.dll", "Secur32.dll"}) {
    SCOPED_TRACE(name);
    FillTheStack();
    SysModule module = SysLoadLibraryA(name);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    char loaded[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(static_cast<HMODULE>(module), loaded, MAX_PATH);
    EXPECT_EQ(Lower(std::string(loaded, n)), Lower(directory + "\\" + name));
    EXPECT_NE(SysFreeLibrary(module), 0);
  }
}

// A name that would make the path MAX_PATH characters long, its terminator
// past the end, loads nothing; one shorter is looked for in the system
// directory, where there is no such library.
TEST(Win32LayerWithoutAddDllDirectory, ANameTooLongForThePathLoadsNothing) {
  const std::string directory = SystemDirectory();
  ASSERT_FALSE(directory.empty());
  const size_t room = MAX_PATH - 1 - directory.size() - 1;  // characters after "\", the terminator kept
  for (size_t length : {room, room + 1, size_t{MAX_PATH}}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'a') + ".dll";
    SetLastError(0);
    EXPECT_EQ(SysLoadLibraryA(name.c_str()), nullptr);
    if (length == room) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << "looked for";
    }
  }
}

}  // namespace
