/*
 * Prints one tab-separated row per enumerated system locale, pairing its name and neutral (N) or
 * specific (S) mark with what the locale lookups return for it.
 */
#include <windows.h>
#include <stdio.h>
static BOOL CALLBACK cb(LPWSTR name, DWORD flags, LPARAM) {
  wchar_t res[LOCALE_NAME_MAX_LENGTH]={0}, sname[LOCALE_NAME_MAX_LENGTH]={0}, scripts[128]={0};
  ResolveLocaleName(name, res, LOCALE_NAME_MAX_LENGTH);
  GetLocaleInfoEx(name, LOCALE_SNAME, sname, LOCALE_NAME_MAX_LENGTH);
  GetLocaleInfoEx(name, LOCALE_SSCRIPTS, scripts, 128);
  wchar_t cur[16]={0}; GetLocaleInfoEx(name, LOCALE_SINTLSYMBOL, cur, 16);
  wprintf(L"%ls\t%s\t%ls\t%ls\t%ls\t%ls\n", name, (flags & LOCALE_NEUTRALDATA) ? L"N" : L"S", res, sname, scripts, cur);
  // TRUE keeps the enumeration going; FALSE would end it at this locale.
  return TRUE;
}
int main(){ EnumSystemLocalesEx(cb, LOCALE_ALL, 0, 0); return 0; }
