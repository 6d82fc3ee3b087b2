#!/usr/bin/env python3
"""Self instructions (Ir) by object in callgrind dumps, per call.

  callgrind-by-object.py --calls N FILE...

Each dump made by CALLGRIND_DUMP_STATS_AT names its case in its "desc:
Trigger:" line; the dumps of a run without any (the end of the program,
with nothing collected) are left out. Costs are attributed to the object of
the function they are spent in; a call's inclusive cost line (after
"calls=") is not counted, so each instruction counts once.
"""
import os, re, sys

def read(path):
    objects, names = {}, {}
    case, ob, after_call = None, None, False
    totals = {}
    for line in open(path, encoding='utf-8', errors='replace'):
        line = line.rstrip('\n')
        if line.startswith('desc: Trigger:'):
            m = re.search(r"Client Request: (\S+)", line)
            case = m.group(1) if m else None
        elif line.startswith('ob='):
            m = re.match(r'ob=(?:\((\d+)\))?\s*(.*)', line)
            key, name = m.group(1), m.group(2)
            if name:
                if key: objects[key] = name
                ob = name
            else:
                ob = objects.get(key, key)
        elif line.startswith('cob='):
            # A callee's object: its name is defined here on first use.
            m = re.match(r'cob=(?:\((\d+)\))?\s*(.*)', line)
            if m.group(1) and m.group(2): objects[m.group(1)] = m.group(2)
        elif line.startswith('calls='):
            after_call = True
        elif line and (line[0].isdigit() or line[0] in '+-*'):
            parts = line.split()
            if after_call:
                after_call = False
                continue
            if len(parts) >= 2 and ob is not None:
                totals[ob] = totals.get(ob, 0) + int(parts[1])
    return case, totals

def label(obj):
    base = os.path.basename(obj)
    if base.startswith('LocalePlugin'): return 'plug-in'
    if base == 'instructions': return 'stand-in host'
    if base.startswith('libc.so') or base.startswith('libm.so'): return 'C library'
    if base.startswith('libstdc++'): return 'C++ library'
    if base.startswith('libicu'): return 'ICU'
    return 'other'

def main():
    args = sys.argv[1:]
    calls = 1
    if args[:1] == ['--calls']:
        calls, args = int(args[1]), args[2:]
    columns = ['plug-in', 'stand-in host', 'C library', 'C++ library', 'ICU', 'other']
    print(f"{'case':<12}" + ''.join(f'{c:>15}' for c in columns) + f"{'total':>12}")
    for path in args:
        case, totals = read(path)
        if not case or not totals: continue
        by = {}
        for obj, ir in totals.items():
            by[label(obj)] = by.get(label(obj), 0) + ir
        print(f'{case:<12}' + ''.join(f'{by.get(c, 0) / calls:>15.0f}' for c in columns) +
              f'{sum(by.values()) / calls:>12.0f}')

main()
