// A Secur32.dll planted beside the program or in the current folder must
// never be loaded by the plug-in: it loads its libraries from the system
// directory only. Each case runs a probe program in a fresh folder layout;
// the same probe then shows that the DLL search path would have found the
// plant, so the first answer means something. (The private Wine prefix puts
// the current folder before the system directory and prefers native
// Secur32.dll, the worst case; see tools/wine-run.sh.)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/win/plugin_path.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program with its own current folder and waits; the exit code, or -1.
int RunProgram(const std::string& program, const std::string& arguments, const std::string& currentFolder) {
  std::string commandLine = "\"" + program + "\" " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // A loaded machine's Wine can refuse a launch now and then: one more try
  // after a pause, and the reason printed where both are refused.
  bool started = false;
  for (int attempt = 0; attempt < 2 && !started; ++attempt) {
    if (attempt > 0) Sleep(500);
    started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             currentFolder.c_str(), &startup, &process) != 0;
  }
  if (!started) {
    std::printf("CreateProcessA(%s) failed: error %lu\n", program.c_str(), static_cast<unsigned long>(GetLastError()));
    return -1;
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = static_cast<DWORD>(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// A fresh folder tree under the temporary folder, removed afterwards:
// root\program holds the probe, root\current is its current folder.
class Layout {
 public:
  explicit Layout(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root_ = std::string(temp) + "locale-plugin-" + name + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(root_.c_str(), nullptr);
    CreateDirectoryA(program().c_str(), nullptr);
    CreateDirectoryA(current().c_str(), nullptr);
  }
  ~Layout() {
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    RemoveDirectoryA(program().c_str());
    RemoveDirectoryA(current().c_str());
    RemoveDirectoryA(root_.c_str());
  }
  std::string program() const { return root_ + "\\program"; }
  std::string current() const { return root_ + "\\current"; }
  std::string file(const std::string& name) {
    files_.push_back(root_ + "\\" + name);
    return files_.back();
  }
  bool Copy(const std::string& from, const std::string& to) {
    files_.push_back(to);
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
  }

 private:
  std::string root_;
  std::vector<std::string> files_;
};

struct Plant {
  const char* name;
  bool besideProgram;  // else in the current folder
};

TEST(PlantedSecur32, IsNeverLoadedByThePlugin) {
  const Plant plants[] = {{"beside-program", true}, {"current-folder", false}};
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.name);
    Layout layout(plant.name);
    const std::string probe = layout.program() + "\\probe.exe";
    ASSERT_TRUE(layout.Copy(WindowsPath(LOCALE_PROBE_PATH), probe));
    ASSERT_TRUE(layout.Copy(WindowsPath(LOCALE_PLANTED_SECUR32_PATH),
                            (plant.besideProgram ? layout.program() : layout.current()) + "\\Secur32.dll"));
    const std::string marker = layout.file("loaded.marker");
    ASSERT_TRUE(SetEnvironmentVariableA("LOCALE_PLANTED_MARKER", marker.c_str()));

    const std::string pluginAnswer = layout.file("plugin.txt");
    ASSERT_EQ(RunProgram(probe, "plugin \"" + PluginPath() + "\" \"" + pluginAnswer + "\"", layout.current()), 0);
    const std::string userName = ReadFile(pluginAnswer);
    EXPECT_NE(userName, "PLANTED");
    EXPECT_FALSE(userName.empty() || userName[0] == '<') << userName;
    EXPECT_FALSE(Exists(marker)) << "the plug-in loaded the planted Secur32.dll";

    const std::string searchAnswer = layout.file("search.txt");
    ASSERT_EQ(RunProgram(probe, "search \"" + searchAnswer + "\"", layout.current()), 0);
    EXPECT_EQ(ReadFile(searchAnswer), "PLANTED")
        << "the DLL search path does not reach the plant; the prefix must prefer native secur32 and "
           "search the current folder first (tools/wine-run.sh)";
    EXPECT_TRUE(Exists(marker));
  }
  SetEnvironmentVariableA("LOCALE_PLANTED_MARKER", nullptr);
}

}  // namespace
