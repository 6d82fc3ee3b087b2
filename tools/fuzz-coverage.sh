#!/usr/bin/env bash
# What the fuzz targets reach: replays each target's corpus (the seeds in
# fuzz/corpus/<target>/ and what runs found in build/fuzz/corpus/<target>/
# and, for a target also built for 32 bits, build/fuzz/corpus/<target>32/)
# through a build with clang's source coverage, then prints region, function,
# line and branch coverage (covered/count) per file of the plug-in's own code
# (its floors plugin/, binding/, locale/, money/, localeinfo/, currency/,
# and of system/ the posix layer and the buffer rules where a target links
# them) and the total over those files.
#
#   tools/fuzz-coverage.sh                # every target
#   tools/fuzz-coverage.sh session        # some targets only
#   COVERAGE_DETAIL=1 tools/fuzz-coverage.sh session
#       # also: each registered method and how often it ran, and every branch
#       # of binding/host_binding.cpp with how often each way was taken
#
# A measurement, not a test: it fails only when a build or a replay does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native fuzz coverage
cmake --preset fuzz-coverage >/dev/null
cmake --build --preset fuzz-coverage >/dev/null

out=build/fuzz-coverage
profiles="$out/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in "$out"/fuzz/fuzz_*; do
    [[ -x $binary ]] && targets+=("${binary##*/fuzz_}")
  done
fi

# libFuzzer given directories and -runs=0 runs every input in them once.
objects=()
for target in "${targets[@]}"; do
  binary="$out/fuzz/fuzz_$target"
  corpora=()
  # A target's 32-bit build takes the same inputs.
  for dir in "fuzz/corpus/$target" "build/fuzz/corpus/$target" "build/fuzz/corpus/${target}32"; do
    [[ -d $dir ]] && corpora+=("$dir")
  done
  objects+=(-object "$binary")
  ((${#corpora[@]})) || { echo "-- fuzz_$target: no corpus" >&2; continue; }
  inputs=$(find "${corpora[@]}" -type f | wc -l)
  echo "-- fuzz_$target: replaying $inputs inputs" >&2
  LLVM_PROFILE_FILE="$profiles/$target-%p.profraw" "$binary" -runs=0 -max_len=1048576 -timeout=30 \
    "${corpora[@]}" >"$profiles/$target.log" 2>&1 || {
    tail -n 30 "$profiles/$target.log"
    echo "-- fuzz_$target: the replay failed" >&2
    exit 1
  }
done

llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
# The first -object is the binary, every further one an -object option.
first="${objects[1]}"
rest=("${objects[@]:2}")
# The plug-in's own files: its floors (plugin/, binding/, locale/, money/,
# localeinfo/, currency/) and the system
# layer it ships (system/posix*, system/buffer_rules.*), not the host, the
# fake layer or the targets themselves. The build writes paths relative to
# the source tree (-ffile-prefix-map), which llvm-cov shows joined to the
# folder each file was compiled in, so the files are chosen here by the
# path within the tree, and their total is summed over those files alone.
llvm-cov-14 export "$first" "${rest[@]}" -instr-profile="$profiles/merged.profdata" -summary-only \
  >"$profiles/summary.json"
python3 - "$profiles/summary.json" "$PWD" <<'EOF'
import json, re, sys

files = json.load(open(sys.argv[1]))["data"][0]["files"]
root = sys.argv[2].rstrip("/") + "/"
own = re.compile(r"^(plugin|binding|locale|money|localeinfo|currency)/[^/]+$|^system/(posix[^/]*|buffer_rules\.(cpp|h))$")


def tree_path(name):
    if name.startswith(root):
        name = name[len(root):]
    return re.sub(r"^build/[^/]+/", "", name)


kinds = ["regions", "functions", "lines", "branches"]
rows, total = [], {k: [0, 0] for k in kinds}
for f in files:
    path = tree_path(f["filename"])
    if not own.match(path):
        continue
    s = f["summary"]
    rows.append((path, s))
    for k in kinds:
        total[k][0] += s[k]["count"]
        total[k][1] += s[k]["covered"]


def cell(count, covered):
    return f"{covered:>6}/{count:<6} {100.0 * covered / count:6.2f}%" if count else f"{'-':>21}"


print(f"{'File':<40}" + "".join(f"{k:>24}" for k in kinds))
for path, s in sorted(rows):
    print(f"{path:<40}" + "".join(f"   {cell(s[k]['count'], s[k]['covered'])}" for k in kinds))
print(f"{'TOTAL (' + str(len(rows)) + ' files)':<40}" + "".join(f"   {cell(*total[k])}" for k in kinds))
EOF

[[ ${COVERAGE_DETAIL:-0} == 1 ]] || exit 0

llvm-cov-14 export "$first" "${rest[@]}" -instr-profile="$profiles/merged.profdata" -skip-expansions \
  >"$profiles/export.json"
python3 - "$profiles/export.json" <<'EOF'
import json, re, sys

data = json.load(open(sys.argv[1]))["data"][0]

# Registered methods: every Method(Word(&Function), "declaration") and
# Method(OnRecord<&Function>(), "declaration") of the classes' registration
# tables, with the execution count of the function.
# Names are mangled: a free function F is "_Z<length>F<parameters>", one in
# a namespace N ("locale_info::F") "_ZN<length>N<length>FE<parameters>"; a
# function of one file alone has the file's name and ":" before it.
def plain_name(mangled):
    m = re.match(r"(?:[^:]*:)?_Z(N?)(\d.*)", mangled)
    if not m:
        return mangled
    nested, rest, parts = m.group(1) == "N", m.group(2), []
    while (d := re.match(r"\d+", rest)):
        n, rest = int(d.group(0)), rest[d.end():]
        parts.append(rest[:n])
        rest = rest[n:]
        if not nested or rest.startswith("E"):
            break
    return "::".join(parts)

counts = {}
for f in data["functions"]:
    name = plain_name(f["name"])
    counts[name] = max(counts.get(name, 0), f["count"])
source = open("localeinfo/registration.cpp").read() + open("currency/registration.cpp").read()
entries = re.findall(r'Method\((?:Word\(&|OnRecord<&)([\w:]+)(?:\)|>\(\)),\s*"([^"]*)"', source)
print("\nRegistered methods (calls of each, from the host or from within the plug-in, during the replay):")
missed = 0
for function, declaration in entries:
    n = counts.get(function, 0)
    missed += n == 0
    print(f"  {n:>10}  {declaration}" + ("   <- never reached" if n == 0 else ""))
print(f"  {len(entries) - missed} of {len(entries)} reached")

# Every branch of the host binding, each way.
lines = open("binding/host_binding.cpp").read().splitlines()
print("\nbinding/host_binding.cpp branches (true / false):")
untaken = 0
total = 0
for file in data["files"]:
    if not file["filename"].endswith("binding/host_binding.cpp"):
        continue
    seen = {}
    for b in file["branches"]:
        line, col, true_count, false_count = b[0], b[1], b[4], b[5]
        key = (line, col)
        t, f = seen.get(key, (0, 0))
        seen[key] = (t + true_count, f + false_count)
    for (line, col), (t, f) in sorted(seen.items()):
        total += 2
        untaken += (t == 0) + (f == 0)
        mark = "   <- a way never taken" if t == 0 or f == 0 else ""
        print(f"  {line:>4}:{col:<3} {t:>10} / {f:<10} {lines[line - 1].strip()[:80]}{mark}")
print(f"  {total - untaken} of {total} branch ways taken")
EOF
