#!/usr/bin/env bash
# Windows: cross-builds the 32-bit DLL (the product) and the 64-bit one with
# mingw-w64, checks what each DLL exports and imports, and runs under Wine, in
# a private prefix, the unit tests on the fake layer and the end-to-end tests
# that load the real DLLs and compare their answers with the Windows API's:
# under several locales, and with user overrides in a throwaway prefix; then
# the harness under Wine beside the native one, and the README's examples
# that run under Wine (tools/check-readme.sh --windows).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/checks.sh
tools/deps.sh native windows

export WINEDEBUG=-all
main_prefix="$root/build/wine-prefix"

# Every prefix gets a persistent server of its own, so that launches are fast;
# the servers started here, and with them whatever still runs in their
# prefixes, are stopped on the way out.
started=()
start_server() {
  mkdir -p "$1"
  if WINEPREFIX="$1" wineserver -p 2>/dev/null; then started+=("$1"); fi
}
stop_servers() {
  for prefix in "${started[@]}"; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
}
on_exit stop_servers

for preset in win32 win64; do
  check "build $preset" build_preset "$preset"
done
((${#failures[@]} == 0)) || finish windows

# The DLL users install: one export, REALPluginMain, and system imports only;
# Secur32.dll is loaded on demand, never imported.
check_dll() {
  local objdump="$1" dll="$2" dump exports imports
  dump="$("$objdump" -p "$dll")" || return 1
  exports="$(awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^\t\[/ {print $NF; next} on {on=0}' <<<"$dump")"
  imports="$(awk '/DLL Name:/ {print $3}' <<<"$dump" | sort -u)"
  echo "   exports: $(tr '\n' ' ' <<<"$exports")"
  echo "   imports: $(tr '\n' ' ' <<<"$imports")"
  [ "$exports" = "REALPluginMain" ] || { echo "   expected the single export REALPluginMain" >&2; return 1; }
  local lib
  while read -r lib; do
    case "${lib,,}" in
      kernel32.dll | advapi32.dll | msvcrt.dll | api-ms-win-crt-*.dll) ;;
      *) echo "   not a system import: $lib" >&2; return 1 ;;
    esac
  done <<<"$imports"
}
check "win32 DLL exports and imports" check_dll i686-w64-mingw32-objdump build/win32/plugin/LocalePlugin.dll
check "win64 DLL exports and imports" check_dll x86_64-w64-mingw32-objdump build/win64/plugin/LocalePlugin.dll

# The README's table of what each DLL asks of the system ("What the libraries
# ask of the system") against objdump -p: the PE subsystem version, and per
# imported DLL the count and the names of the functions. A new import, or one
# gone, fails here until the README says so.
readme_column() {  # readme_column COLUMN: "ROW<TAB>CELL" for each row of the table, COLUMN 1 or 2
  awk -F'|' -v column="$1" '
    /^\| \| `win32\/LocalePlugin.dll` \| `win64\/LocalePlugin.dll` \|$/ {on = 1; next}
    on && /^\|---/ {next}
    on && /^\|/ {
      row = $2; cell = $(column + 2)
      gsub(/[` ]/, "", row); gsub(/^ +| +$/, "", cell)
      print row "\t" cell; next
    }
    on {exit}' README.md
}
dll_as_readme_says() {  # dll_as_readme_says OBJDUMP DLL COLUMN
  local objdump="$1" dll="$2" column="$3" dump table row cell want got
  dump="$("$objdump" -p "$dll")" || return 1
  table="$(readme_column "$column")"
  [ -n "$table" ] || { echo "   no table of imports in the README" >&2; return 1; }
  local status=0
  # The subsystem version, e.g. 4.0.
  want="$(awk -F'\t' '$1 == "PEsubsystemversion" {print $2}' <<<"$table")"
  local subsystem
  subsystem="$(awk '$1 == "MajorSubsystemVersion" {major = $2} $1 == "MinorSubsystemVersion" {minor = $2}
    END {print major "." minor}' <<<"$dump")"
  [ "$want" = "$subsystem" ] ||
    { echo "   PE subsystem version: the README says '$want', the DLL has $subsystem" >&2; status=1; }
  # The imports: objdump's "DLL Name:" blocks, one function per line.
  local imports
  imports="$(awk '/^\tDLL Name:/ {dll = $3; next} /^$/ {dll = ""} dll && /^\t[0-9a-f]+\t/ {print dll "\t" $NF}' <<<"$dump")"
  local dlls
  dlls="$( (cut -f1 <<<"$imports"; awk -F'\t' '$1 ~ /\.dll$/ {print $1}' <<<"$table") | sort -u)"
  while read -r row; do
    cell="$(awk -F'\t' -v row="$row" '$1 == row {print $2}' <<<"$table")"
    want="$(grep -o '`[^`]*`' <<<"$cell" | tr -d '`' | sort)"
    got="$(awk -F'\t' -v row="$row" '$1 == row {print $2}' <<<"$imports" | sort)"
    if [ "$want" != "$got" ]; then
      echo "   $row: the README and objdump -p differ (< README, > DLL):" >&2
      diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | grep '^[<>]' | sed 's/^/     /' >&2
      status=1
    fi
    local count="${cell%%:*}"
    if [ "$count" != "$(grep -c . <<<"$got")" ]; then
      echo "   $row: the README counts '$count', the DLL imports $(grep -c . <<<"$got")" >&2
      status=1
    fi
  done <<<"$dlls"
  echo "result: subsystem $subsystem, $(wc -l <<<"$imports") imports from $(wc -l <<<"$dlls") DLLs"
  return $status
}
check "win32 DLL imports as the README lists them" dll_as_readme_says i686-w64-mingw32-objdump build/win32/plugin/LocalePlugin.dll 1
check "win64 DLL imports as the README lists them" dll_as_readme_says x86_64-w64-mingw32-objdump build/win64/plugin/LocalePlugin.dll 2

start_server "$main_prefix"
export WINEPREFIX="$main_prefix"
wine_run() { tools/wine-run.sh "$@"; }

# Each locale runs in a time zone of its own; Adelaide and New York lie in
# opposite hemispheres, so one of them keeps daylight time whatever the date.
locales=(
  "en_US.UTF-8 America/New_York"
  "de_DE.UTF-8 Europe/Berlin"
  "fr_CH.UTF-8 Europe/Zurich"
  "hi_IN.UTF-8 Asia/Kolkata"
  "ja_JP.UTF-8 Asia/Tokyo"
  "ar_SA.UTF-8 Asia/Riyadh"
)
for preset in win32 win64; do
  check "$preset unit tests (fake layer)" wine_run "build/$preset/tests/unit_tests.exe" --gtest_brief=1
  # The layer built to load its libraries as where AddDllDirectory is
  # missing, which Wine has: by the path it joins with the system directory.
  check "$preset system layer without AddDllDirectory loads from the system directory" \
    wine_run "build/$preset/tests/win/planted/win32_layer_tests.exe" --gtest_brief=1
  for entry in "${locales[@]}"; do
    read -r locale zone <<<"$entry"
    check "$preset end to end, $locale, $zone" \
      env LANG="$locale" LC_ALL="$locale" TZ="$zone" \
      tools/wine-run.sh "build/$preset/tests/win/win_e2e_tests.exe" --gtest_brief=1 --gtest_filter='-UserOverrides.*'
  done
done

# The sweep: each DLL's Format against GetCurrencyFormatW, by the user's
# format and by its two patterns handed back as a caller's, and Parse reading
# back what Format writes (with oleaut32's VarCyFromStr as a
# second opinion), under every locale `locale -a` lists, one Wine launch each
# with LANG and LC_ALL set to it; spellings of the same language, territory and modifier
# in other codesets (de_DE, de_DE.utf8) give Wine the same user locale and
# run once. Wine picks its user locale from those variables; where it maps
# the name to another language or region (or to none), the test reports "not
# mapped" and is skipped, and those are counted apart.
win_sweep() {
  local preset="$1"
  local out="$root/build/win-sweep-$preset" locale base mapped=0 unmapped=0 bad=() agreed=0 refused=0 line
  local relaunched=0 rewritten=0 status attempt
  rm -rf "$out"
  mkdir -p "$out"
  while read -r locale; do
    base="${locale%%.*}"
    base="${base%%@*}"
    # Under load Wine now and then fails a launch of its own: its loader
    # dies by a signal as the program exits, or it cannot start the program
    # at all (the program never printed its first line). Such a launch is
    # made once more, and counted. So is, up to twice, a launch under which
    # another Wine process rewrote the prefix's locale settings (the test
    # says so: "sweep: settings rewritten"). A test that fails otherwise
    # exits 1 after running and is not launched again.
    for attempt in 1 2 3; do
      status=0
      LANG="$locale" LC_ALL="$locale" LOCALE_WIN_SWEEP="${base/_/-}" tools/wine-run.sh \
        "build/$preset/tests/win/win_e2e_tests.exe" --gtest_filter='WindowsApi.Sweep*' --gtest_brief=1 \
        >"$out/$locale.txt" 2>&1 || status=$?
      ((status != 0 && attempt < 3)) || break
      if grep -q '^sweep: settings rewritten' "$out/$locale.txt"; then
        rewritten=$((rewritten + 1))
        continue
      fi
      ((attempt == 1)) || break
      ((status > 128)) || ! grep -q '^Running main() from' "$out/$locale.txt" || break
      relaunched=$((relaunched + 1))
    done
    if ((status == 0)); then
      if grep -q '^sweep: mapped' "$out/$locale.txt"; then mapped=$((mapped + 1)); else unmapped=$((unmapped + 1)); fi
      line="$(grep '^parse sweep:' "$out/$locale.txt" || true)"
      if [[ $line =~ agreed\ on\ ([0-9]+)\ texts\ and\ refused\ ([0-9]+) ]]; then
        agreed=$((agreed + BASH_REMATCH[1]))
        refused=$((refused + BASH_REMATCH[2]))
      fi
    else
      bad+=("$locale")
    fi
  done < <(locale -a | awk '{ key = $0; sub(/\.[^@]*/, "", key) } !seen[key]++')
  # The first failure of the first locale that failed, on one line, so
  # that the check's own line says what went wrong.
  local first=""
  if ((${#bad[@]})); then
    first="$(tr -d '\r' <"$out/${bad[0]}.txt" | awk '
      / Failure$/ { if (n++) exit; next }
      n && /^\[/ { exit }
      n { sub(/^ +/, ""); printf "%s%s", sep, $0; sep = " | " }' | head -c 400)"
    first="; first failure, ${bad[0]}: ${first:-(none printed)}"
  fi
  echo "result: $mapped locales compared, $unmapped that Wine does not map skipped, ${#bad[@]} failed${bad[*]:+: ${bad[*]}};" \
    "VarCyFromStr agreed with Parse on $agreed texts of Format and refused $refused;" \
    "$relaunched launches made again after Wine failed them, $rewritten after another Wine process rewrote the settings$first"
  for locale in "${bad[@]:0:3}"; do cat "$out/$locale.txt"; done
  ((mapped > 0 && ${#bad[@]} == 0))
}
for preset in win32 win64; do
  check "$preset Format, by the user's format and by its patterns, equals GetCurrencyFormatW, and Parse reads Format back, in every locale Wine maps" \
    win_sweep "$preset"
done

# Every locale Wine knows, chosen by name on an instance (UseLocale), against
# GetLocaleInfoEx and GetCurrencyFormatEx for that name, in both DLLs.
named_sweep() {
  local preset="$1" log status=0
  log="$(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LOCALE_WIN_NAMED_SWEEP=1 tools/wine-run.sh \
    "build/$preset/tests/win/win_e2e_tests.exe" --gtest_filter='NamedLocales.*' --gtest_brief=1 2>&1)" || status=$?
  grep -v '^named sweep:' <<<"$log" | head -40 >&2
  grep -q '^named sweep:' <<<"$log" || { echo "   the sweep did not run" >&2; return 1; }
  echo "result: $(grep '^named sweep:' <<<"$log" | sed 's/^named sweep: //')"
  return "$status"
}
for preset in win32 win64; do
  check "$preset UseLocale of every Wine locale equals GetLocaleInfoEx and GetCurrencyFormatEx" named_sweep "$preset"
done

# User overrides set with SetLocaleInfoW stay in the prefix, so they get a
# throwaway one.
for preset in win32 win64; do
  check "$preset end to end with user overrides" \
    env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 TZ=Australia/Adelaide \
    tools/wine-throwaway.sh "build/$preset/tests/win/win_e2e_tests.exe" --gtest_brief=1 --gtest_filter='UserOverrides.*'
done

# The 32-bit DLL on the 9x family, in a throwaway prefix set to Windows 98:
# no wide calls, so the names and the locale texts come from the ANSI calls.
# The tests skip where the prefix reports the NT family, which fails here.
windows_98() {
  local log status=0
  log="$(env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LOCALE_WIN_VERSION=win98 tools/wine-throwaway.sh \
    build/win32/tests/win/win_e2e_tests.exe --gtest_brief=1 --gtest_filter='Windows9x.*' 2>&1)" || status=$?
  printf '%s\n' "$log"
  if grep -q '^\[  SKIPPED \]' <<<"$log"; then
    echo "   the prefix does not report Windows 98" >&2
    return 1
  fi
  return "$status"
}
check "win32 on Windows 98: names and locale texts equal the ANSI calls" windows_98

# The Windows harness prints what the native one prints, byte for byte, for
# answers on which the Windows and the C library's locale data agree; both
# in one time zone without daylight time, so that the offset and the
# daylight flag compare alike.
same_as_native() {  # same_as_native LOCALE ARG...: output, error lines and exit status of both harnesses
  local locale="$1" out="$root/build/harness-compare" native=0 windows=0
  shift
  TZ=Asia/Kolkata LANG="$locale" LC_ALL="$locale" ./run "$@" >"$out.native" 2>"$out.native-err" || native=$?
  TZ=Asia/Kolkata LANG="$locale" LC_ALL="$locale" ./run --windows "$@" >"$out.windows" 2>"$out.windows-err" ||
    windows=$?
  [ "$native" = "$windows" ] || { echo "   exit status $native natively, $windows under Wine" >&2; return 1; }
  cmp "$out.native" "$out.windows" || { diff "$out.native" "$out.windows" | head -c 2000 >&2; return 1; }
  cmp "$out.native-err" "$out.windows-err" || { diff "$out.native-err" "$out.windows-err" | head -c 2000 >&2; return 1; }
}
month="$(LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ./run --windows 'LocaleInfo.MonthName(3)')"
check "harness under Wine prints März" test "$month" = "März"
version="$(tools/version.sh)"
harness_versions() {  # ./run --windows --version names this version and the win32 layer
  local out
  out="$(./run --windows --version)" || return 1
  sed 's/^/   /' <<<"$out"
  grep -qxF "harness $version" <<<"$out" && grep -q "^plug-in $version (" <<<"$out" &&
    grep -qxF "system layer win32" <<<"$out"
}
check "harness under Wine reads the DLL's version $version" harness_versions
month="$(LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ./run 'LocaleInfo.MonthName(3)' --windows)"
check "--windows after the calls" test "$month" = "März"
# The calls: every method registered without arguments, as the registry
# lists them (./run --list), so that a method added later is compared too;
# except those whose answers come from data in which Wine's and glibc's
# differ: the computer name (Wine upper-cases it), the time zone's name
# (Windows' names, not the zone's abbreviation), the AM and PM designators
# (empty in glibc's de_DE), the date and time pictures and the negative
# money form (see the README's examples), for LocaleInfo and for a LocaleFormatter
# of the user's locale alike. Then calls with chosen arguments.
no_argument_calls() {  # no_argument_calls EXCEPT: Class.Method of each, EXCEPT (an extended regex) left out
  ./run --list | awk -v except="$1" '
    /^[^ ]/ { cls = ($1 == "Global") ? "" : $1; next }
    {
      declaration = substr($0, 3); name = declaration; sub(/[( ].*/, "", name)
      if (substr(declaration, length(name) + 1) !~ /^(\(\))? as /) next
      call = (cls == "" ? name : cls "." name)
      if (call !~ except) print call
    }'
}
differ='^((LocaleInfo\.(ComputerName|TimeZoneName)|(LocaleInfo|LocaleFormatter)\.(AMDesignator|PMDesignator|ShortDateFormat|LongDateFormat|TimeFormat))|CurrencyFormatter\.NegativeCurrencyFormat)$'
mapfile -t calls < <(no_argument_calls "$differ")
check "the registry lists methods without arguments to compare" test "${#calls[@]}" -gt 20
calls+=(
  'LocaleInfo.MonthName(3)' 'LocaleInfo.DayName(1)' 'GetLabelColor(2)'
  'CurrencyFormatter.Format(-1234.5, "€ #,##,##0.00", "(円#,##0.000)")'
  'CurrencyFormatter.Format(1234567.25, "€ #,##,##0.00", "(円#,##0.000)")'
)
for locale in de_DE.UTF-8 ja_JP.UTF-8; do
  check "harness under Wine prints what the native one prints, $locale" same_as_native "$locale" "${calls[@]}"
done
# Calls read the same in every locale: the Turkic case fold, numbers out of
# range under a decimal comma, the third ",".
reading=(
  'localeinfo.monthname(1)' 'LOCALEINFO.ISMETRIC' 'CurrencyFormatter.Format(1.5e400)'
  'CurrencyFormatter.Format(1234567890, "#,##,##,##0", "-#,##,##,##0")' 'LocaleInfo.MonthName(3.0e400)'
)
for locale in tr_TR.UTF-8 de_DE.UTF-8; do
  check "harness under Wine reads calls as the native one does, $locale" same_as_native "$locale" "${reading[@]}"
done
check "harness under Wine lists what the native one lists" same_as_native en_US.UTF-8 --list
check "harness under Wine fails as the native one does" same_as_native en_US.UTF-8 'LocaleInfo.NoSuchMethod()'
# Calls of any length: Windows limits a command line to 32,767 characters,
# and ./run --windows hands the arguments over in a file.
x40000="$(printf '%40000s' '' | tr ' ' x)"
long_call="CurrencyFormatter.Format(1234.5, \"\$#,##0.00$x40000\", \"-0\")"
long_call_under_wine() {
  local out status=0
  out="$(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 ./run --windows "$long_call")" || status=$?
  [ "$status" = 0 ] && [ "$out" = "\$1,234.50$x40000" ] || { echo "   exit status $status, ${#out} characters" >&2; return 1; }
}
check "harness under Wine takes a call of ${#long_call} characters" long_call_under_wine
many_calls=()
for i in $(seq 1500); do many_calls+=("LocaleInfo.MonthName($((i % 12 + 1)))"); done
check "harness under Wine takes 1,500 calls, more than 32,767 characters together" same_as_native de_DE.UTF-8 "${many_calls[@]}"
check "harness under Wine keeps a line break inside a string" \
  same_as_native en_US.UTF-8 'CurrencyFormatter.Format(7, "0
x", "-0")' GetSystemEncoding
# --calls FILE: one call per line (CR LF, a byte-order mark, blank lines),
# in its place among the calls on the command line, by a path relative to
# the folder ./run is started in or an absolute one.
calls_file="$root/build/harness-calls.txt"
printf '\xEF\xBB\xBFLocaleInfo.MonthName(2)\r\n\r\n  \r\n%s\r\nLocaleInfo.MonthName(3)' "$long_call" >"$calls_file"
calls_file_under_wine() {
  local out status=0
  out="$(cd build && LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ../run --windows 'LocaleInfo.MonthName(1)' \
    --calls harness-calls.txt --calls "$calls_file" 'LocaleInfo.MonthName(4)')" || status=$?
  local wanted
  wanted="$(printf 'Januar\nFebruar\n%s\nMärz\nFebruar\n%s\nMärz\nApril' "€1.234,50$x40000" "€1.234,50$x40000")"
  [ "$status" = 0 ] && [ "$out" = "$wanted" ] || { echo "   exit status $status, ${#out} characters" >&2; return 1; }
}
check "harness under Wine reads --calls FILE" calls_file_under_wine
check "harness under Wine reads --calls FILE as the native one does" \
  same_as_native de_DE.UTF-8 'LocaleInfo.MonthName(1)' --calls build/harness-calls.txt 'LocaleInfo.MonthName(4)'
printf 'LocaleInfo.MonthName(2)\r\nLocaleInfo.MonthName(3\r\n' >"$calls_file"
check "harness under Wine names a bad call by file and line as the native one does" \
  same_as_native en_US.UTF-8 --calls build/harness-calls.txt
rm -f "$calls_file"
# A locale Wine cannot use: one warning line that names it and the one Wine
# falls back to, the status as it would be.
wine_locale_warning() {
  local out err status=0
  out="$(env -u LANG LC_ALL=xx_YY.UTF-8 ./run --windows GetSystemEncoding 2>"$root/build/harness-compare.err")" || status=$?
  err="$(cat "$root/build/harness-compare.err")"
  echo "   $err"
  [ "$status" = 0 ] && [ "$out" = 0 ] && [ "$(wc -l <"$root/build/harness-compare.err")" = 1 ] &&
    [ "$err" = "harness: Wine does not use the locale xx_YY.UTF-8 (LC_ALL); it uses en-US instead" ]
}
check "harness under Wine warns once of a locale it cannot use" wine_locale_warning
# A DLL that cannot be loaded: the system's message and its number, on one
# line.
load_error() {  # load_error PATH NUMBER
  local err status=0
  ./run --windows --plugin "$1" GetSystemEncoding >/dev/null 2>"$root/build/harness-compare.err" || status=$?
  err="$(cat "$root/build/harness-compare.err")"
  echo "   $err"
  [ "$status" = 1 ] && [ "$(wc -l <"$root/build/harness-compare.err")" = 1 ] &&
    [[ "$err" =~ ^harness:\ cannot\ load\ .+:\ [^\ ].*\ \(error\ $2\)$ ]]
}
check "harness under Wine: a 64-bit DLL gives the system's message and error 193" \
  load_error "Z:${root//\//\\}\\build\\win64\\plugin\\LocalePlugin.dll" 193
check "harness under Wine: a missing DLL gives the system's message and error 126" \
  load_error 'Z:\nonexistent\LocalePlugin.dll' 126
# Wine that does not start the harness and says nothing: ./run says it.
silent_wine() {
  local err status=0 bin="$root/build/harness-compare.bin"
  mkdir -p "$bin"
  printf '#!/bin/sh\nexit 1\n' >"$bin/wine"
  chmod +x "$bin/wine"
  PATH="$bin:$PATH" ./run --windows GetSystemEncoding >/dev/null 2>"$root/build/harness-compare.err" || status=$?
  err="$(cat "$root/build/harness-compare.err")"
  echo "   $err"
  rm -rf "$bin"
  [ "$status" = 1 ] && [ "$err" = "run: the Windows harness under Wine exited with status 1 and no message" ]
}
check "./run --windows: Wine failing without a word gets a line" silent_wine
rm -f "$root/build/harness-compare".*
# Each platform's Format texts read by the other's Parse, every tag both take.
check "Parse reads the other platform's Format texts, every tag both take" tools/cross-parse.sh
check "README examples under Wine" tools/check-readme.sh --windows
finish windows
