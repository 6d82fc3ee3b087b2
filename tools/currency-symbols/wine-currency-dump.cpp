// Every locale Wine lists, by name: its currency's ISO code
// (LOCALE_SINTLSYMBOL) and the symbol Windows writes (LOCALE_SCURRENCY).
#include <windows.h>
#include <stdio.h>
static BOOL CALLBACK cb(LPWSTR name, DWORD flags, LPARAM) {
  if (flags & LOCALE_NEUTRALDATA) return TRUE;
  wchar_t code[16] = {0}, symbol[32] = {0};
  GetLocaleInfoEx(name, LOCALE_SINTLSYMBOL, code, 16);
  GetLocaleInfoEx(name, LOCALE_SCURRENCY, symbol, 32);
  char line[256];
  int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, line, 64, 0, 0);
  line[n - 1] = '\t';
  int m = WideCharToMultiByte(CP_UTF8, 0, code, -1, line + n, 32, 0, 0);
  line[n + m - 1] = '\t';
  WideCharToMultiByte(CP_UTF8, 0, symbol, -1, line + n + m, 128, 0, 0);
  fwrite(line, 1, strlen(line), stdout);
  fputc('\n', stdout);
  return TRUE;
}
int main() { EnumSystemLocalesEx(cb, LOCALE_ALL, 0, 0); return 0; }
