/*
 * Prints validity and lookup results for each locale tag given as an argument.
 */
#include <windows.h>
#include <stdio.h>
int wmain(int argc, wchar_t** argv){ for(int i=1;i<argc;i++){ wchar_t res[85]={0}, sname[85]={0};
 // Both lookups run even when v is 0, so rejected tags still get a full line.
 BOOL v=IsValidLocaleName(argv[i]); ResolveLocaleName(argv[i],res,85); GetLocaleInfoEx(argv[i],LOCALE_SNAME,sname,85);
 wprintf(L"%ls valid=%d resolve=%ls sname=%ls\n",argv[i],v,res,sname);} return 0; }
