#!/usr/bin/env python3
"""check_layers.py -- checks the include lines of the source folders against
the layers the build declares.

The subsystems and what each uses come from the qx_subsystem(NAME DEPENDS ...)
calls in the folders' *.cmake files; a folder may include its own headers and
those of every subsystem it uses, directly or through others. The public
headers (include/quillex/) belong to the interface; the command line tool
(cli/) links only the public library and the text converters it carries, so it
may include only those and text/. Also
reports every circle of project files that include each other.

Usage: python3 tools/check_layers.py [root]   (exit status 1 on any finding)
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SOURCE_EXT = (".h", ".hpp", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SUBSYSTEM = re.compile(r"qx_subsystem\(\s*(\w+)((?:\s+(?!SOURCES\b|LIBS\b)\w+)*)")


def declared_layers():
    deps = {}
    for folder in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, folder)
        if not os.path.isdir(path) or folder in ("tests", "fuzz", "bench", "build") or folder.startswith("."):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith(".cmake"):
                continue
            text = open(os.path.join(path, name), encoding="utf-8").read()
            for m in SUBSYSTEM.finditer(text):
                words = m.group(2).split()
                used = words[1:] if words and words[0] == "DEPENDS" else []
                deps.setdefault(m.group(1), set()).update(used)
    return deps


def closure(name, deps):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo.extend(deps.get(n, ()))
    return seen


def source_files(folder):
    for dirpath, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in names:
            if name.endswith(SOURCE_EXT):
                yield os.path.join(dirpath, name)


def main():
    deps = declared_layers()
    allowed = {name: closure(name, deps) for name in deps}
    allowed.setdefault("interface", set()).add("quillex")
    allowed["cli"] = {"cli", "quillex", "text"}
    allowed["include"] = {"quillex"}
    findings = []
    graph = {}
    for folder in sorted(allowed):
        for path in source_files(folder):
            rel = os.path.relpath(path, ROOT)
            edges = graph.setdefault(rel, [])
            for inc in INCLUDE.findall(open(path, encoding="utf-8", errors="replace").read()):
                top = inc.split("/")[0] if "/" in inc else folder
                if top not in allowed[folder]:
                    findings.append(f"{rel}: includes \"{inc}\", above or beside the {folder} layer")
                target = os.path.join("include", inc) if top == "quillex" else inc
                if "/" not in inc:
                    target = os.path.join(os.path.dirname(rel), inc)
                if os.path.exists(os.path.join(ROOT, target)):
                    edges.append(os.path.normpath(target))
    # Circles of files: a depth-first walk that meets a file still on its path.
    state = {}
    def walk(node, path):
        state[node] = 1
        path.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 1:
                findings.append("circle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                walk(nxt, path)
        path.pop()
        state[node] = 2
    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            walk(node, [])
    for f in findings:
        print(f)
    print(f"checked {len(graph)} files in {len(allowed)} folders: {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
