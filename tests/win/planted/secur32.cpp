// A planted Secur32.dll: when anything loads it, it leaves a marker file
// named by LOCALE_PLANTED_MARKER, and its GetUserNameExW answers "PLANTED".
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("LOCALE_PLANTED_MARKER", path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
      HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }
  return TRUE;
}

extern "C" __declspec(dllexport) BOOLEAN WINAPI GetUserNameExW(int, LPWSTR buffer, PULONG size) {
  static const char16_t kMarker[] = u"PLANTED";
  const ULONG length = sizeof kMarker / sizeof kMarker[0] - 1;
  if (buffer == nullptr || size == nullptr || *size <= length) return FALSE;
  for (ULONG i = 0; i <= length; ++i) buffer[i] = static_cast<WCHAR>(kMarker[i]);
  *size = length;
  return TRUE;
}
