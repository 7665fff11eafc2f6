#!/usr/bin/env python3
"""The include graph between the core's folders (src/core/*/).

Prints each folder's includes of other folders, then checks that the
includes point down: base/ (the ground) includes no other folder of the
core, and no subsystem includes app/ (Form1 and its handlers, the roof)
but the few still on their way out, listed below and printed as known
exceptions. With --no-cycles it also checks that the graph between folders
has no cycle (each is printed). Exits 1 when a check fails. The suite runs
it as the test core/includes.

    tools/check-includes.py [--no-cycles] [--dot]
"""
import pathlib
import re
import sys

core = pathlib.Path(__file__).resolve().parent.parent / "src" / "core"
include = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/[^"]+"', re.M)

# The roof, and the folders that may still include it: none. Never add one.
roof = "app"
still_under_roof = set()

edges = {}
for path in sorted(core.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    folder = path.relative_to(core).parts[0]
    if folder == path.name:
        continue
    for target in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        if target != folder and (core / target).is_dir():
            edges.setdefault(folder, {}).setdefault(target, []).append(path.name)

if "--dot" in sys.argv:
    print("digraph core {")
    for folder, targets in sorted(edges.items()):
        for target in sorted(targets):
            print(f'  "{folder}" -> "{target}";')
    print("}")
    sys.exit(0)

for folder in sorted(p.name for p in core.iterdir() if p.is_dir()):
    targets = edges.get(folder, {})
    print(f"{folder}/ -> " + (", ".join(sorted(targets)) if targets else "(nothing)"))

failed = False
if edges.get("base"):
    failed = True
    for target, files in sorted(edges["base"].items()):
        print(f"base/ includes {target}/ in {', '.join(sorted(set(files)))}", file=sys.stderr)

for folder, targets in sorted(edges.items()):
    if folder == roof or roof not in targets:
        continue
    files = ", ".join(sorted(set(targets[roof])))
    if folder in still_under_roof:
        print(f"known exception: {folder}/ includes {roof}/ in {files}")
    else:
        failed = True
        print(f"{folder}/ includes {roof}/ in {files}: a subsystem offers functions over values "
              f"and the handlers in {roof}/ call them", file=sys.stderr)
for folder in sorted(still_under_roof):
    if roof not in edges.get(folder, {}):
        print(f"{folder}/ no longer includes {roof}/: take it off the list of exceptions")

# Cycles: every strongly connected group of more than one folder (Tarjan).
index, low, stack, on_stack, groups = {}, {}, [], set(), []
def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in edges.get(v, {}):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        group = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            group.append(w)
            if w == v:
                break
        if len(group) > 1:
            groups.append(sorted(group))
sys.setrecursionlimit(10000)
for v in sorted(edges):
    if v not in index:
        visit(v)
for group in groups:
    print("cycle among: " + ", ".join(f"{g}/" for g in group), file=sys.stderr)
    for v in group:
        for w, files in sorted(edges.get(v, {}).items()):
            if w in group:
                print(f"  {v}/ -> {w}/ ({', '.join(sorted(set(files)))})", file=sys.stderr)
if "--no-cycles" in sys.argv and groups:
    failed = True
sys.exit(1 if failed else 0)
