#!/usr/bin/env bash
# The plug-in's floors as the compiler sees them (cmake/layers.cmake): each
# library of the plug-in compiles a file that includes one header of every
# folder, with the library's own flags from the build's compile_commands.json,
# and the header must be found exactly where the table below says that the
# library may see its folder: its own floor's folder and the folders of the
# floors below that it links. A higher floor, a class beside it, the host and
# the tests are not found. And no file of the plug-in reaches past its root
# with a "../" include.
#
#   tools/check-layers.sh [BUILD]     # BUILD: a configured build, build/native by default
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/native}"

# Library: the folders it may see.
expected="system_buffer_rules: system
system_posix: system
binding: system binding
locale_core: system binding locale
money: system money
localeinfo: system binding locale localeinfo
currency: system binding locale money currency
plugin: system binding locale money localeinfo currency plugin"

# One header of each folder, and two that are no floor of the plug-in.
headers="system/system.h binding/host_types.h locale/locale_reader.h money/big_number.h
localeinfo/localeinfo.h currency/currency_formatter.h plugin/entry.h host/host.h tests/round_trip.h"

status=0
if grep -rnE '#include[[:space:]]*"[^"]*\.\./' system binding locale money localeinfo currency plugin; then
  echo "   a file of the plug-in includes past its folder" >&2
  status=1
fi

python3 - "$build/compile_commands.json" "$expected" "$headers" <<'EOF' || status=1
import json, os, shlex, subprocess, sys, tempfile

commands = json.load(open(sys.argv[1]))
expected = {}
for line in sys.argv[2].splitlines():
    library, folders = line.split(":")
    expected[library] = set(folders.split())
headers = sys.argv[3].split()

failures = 0
checked = 0
with tempfile.TemporaryDirectory() as tmp:
    for library, visible in expected.items():
        marker = f"/layers/{library}"
        entry = next((c for c in commands if marker + " " in c["command"] + " " or marker + "/ " in c["command"]), None)
        if entry is None:
            print(f"   no compile command of {library} in {sys.argv[1]}", file=sys.stderr)
            failures += 1
            continue
        words = shlex.split(entry["command"])
        flags = []
        skip = False
        for w in words[1:]:
            if skip:
                skip = False
                continue
            if w in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if w in ("-MD", "-MMD"):
                continue
            flags.append(w)
        for header in headers:
            folder = header.split("/")[0]
            source = os.path.join(tmp, f"{library}-{folder}.cpp")
            with open(source, "w") as f:
                f.write(f'#include "{header}"\n')
            run = subprocess.run([words[0], *flags, "-fsyntax-only", source], cwd=entry["directory"],
                                 capture_output=True, text=True)
            found = run.returncode == 0
            checked += 1
            if found != (folder in visible):
                failures += 1
                said = "sees" if found else "does not see"
                print(f"   {library} {said} {header}:", file=sys.stderr)
                print("   " + (run.stderr.strip().splitlines() or [""])[0], file=sys.stderr)
            elif not found and "No such file" not in run.stderr:
                failures += 1
                print(f"   {library} fails on {header} for another cause: {run.stderr.strip()[:200]}", file=sys.stderr)
print(f"result: {len(expected)} libraries, {checked} includes, {failures} not as the floors say")
sys.exit(1 if failures else 0)
EOF
exit "$status"
