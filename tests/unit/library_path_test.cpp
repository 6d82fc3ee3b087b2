// The system library's absolute name where Windows lacks AddDllDirectory
// (system/library_path.h), in a buffer of exactly MAX_PATH bytes on the heap,
// so that a byte written past it is a fault the sanitizers report.
#include "system/library_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr size_t kMaxPath = 260;  // MAX_PATH

// The buffer as GetSystemDirectoryA leaves it: a directory of `length`
// characters and its terminator where they fit; every other byte 'x'.
std::unique_ptr<char[]> SystemDirectory(size_t length) {
  std::unique_ptr<char[]> path(new char[kMaxPath]);
  for (size_t i = 0; i < kMaxPath; ++i) path[i] = 'x';
  const std::string directory = "C:\\" + std::string(length > 3 ? length - 3 : 0, 'd');
  if (length < kMaxPath) {
    directory.copy(path.get(), length);
    path[length] = '\0';
  }
  return path;
}

TEST(LibraryPath, JoinsTheSystemDirectoryAndTheNameWhereBothFit) {
  struct Case {
    unsigned directoryLength;  // as GetSystemDirectoryA answers: 0 failed, 260 and more did not fit
    bool joined;
  };
  const std::string name = "Secur32.dll";
  const Case kCases[] = {
      {19, true},    // as long as C:\Windows\System32
      {247, true},   // 247 + "\" + 11 = 259 characters, the terminator the 260th byte
      {248, false},  // 260 characters: the terminator would be the 261st
      {259, false},  // the directory alone fills the buffer
      {260, false},  // the directory did not fit
      {0, false},    // no directory
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.directoryLength);
    std::unique_ptr<char[]> path = SystemDirectory(c.directoryLength);
    const std::string before(path.get(), kMaxPath);
    ASSERT_EQ(SysJoinSystemLibraryPath(path.get(), kMaxPath, c.directoryLength, name.c_str()), c.joined);
    if (c.joined) {
      const std::string directory = before.substr(0, c.directoryLength);
      const std::string joined(path.get(), std::find(path.get(), path.get() + kMaxPath, '\0'));
      EXPECT_EQ(joined, directory + "\\" + name) << "the name ends with its terminator";
      EXPECT_EQ(std::string(path.get() + c.directoryLength + 1 + name.size() + 1, path.get() + kMaxPath),
                before.substr(c.directoryLength + 1 + name.size() + 1))
          << "nothing written past the terminator";
    } else {
      EXPECT_EQ(std::string(path.get(), kMaxPath), before) << "nothing written";
    }
  }
}

}  // namespace
