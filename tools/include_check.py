#!/usr/bin/env python3
"""Checks the #include lines of the program's folders.

  include_check.py <source root> [folder ...]

Reads the #include lines of every .h and .cpp in the given folders of the
source tree (by default the program's own) and exits with status 1, naming
each fault, when
- an include climbs with "..": the compiler finds "../calendar/calendar.h"
  beside the including file, past the include root that keeps a folder to
  the folders below it, so such a path could reach any folder;
- files include each other through a circle. An include is resolved the way
  the compiler does: beside the including file first, then from the root of
  the tree.
"""
import os
import re
import sys

FOLDERS = ('bgi', 'model', 'engine', 'toolkit', 'dialogs', 'lists', 'spare', 'editor', 'reminders',
           'calendar', 'startup')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*("[^"]*"|<[^>]*>)', re.M)


def program_files(root, folders):
    """(path relative to root, text) of each .h and .cpp of the folders."""
    for folder in folders:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            if name.endswith(('.h', '.cpp')):
                rel = f'{folder}/{name}'
                with open(os.path.join(root, rel), encoding='utf-8') as f:
                    yield rel, f.read()


def climbing_includes(root, folders):
    """[(file, "path" or <path>)] of every include with a ".." step."""
    return [(rel, inc) for rel, text in program_files(root, folders)
            for inc in ANY_INCLUDE.findall(text) if '..' in re.split(r'[/\\]', inc[1:-1])]


def include_graph(root, folders):
    """{file: [files it includes]}, paths relative to root."""
    graph = {}
    for rel, text in program_files(root, folders):
        folder = os.path.dirname(rel)
        targets = []
        for inc in INCLUDE.findall(text):
            beside = os.path.normpath(f'{folder}/{inc}')
            if os.path.isfile(os.path.join(root, beside)):
                targets.append(beside)
            elif os.path.isfile(os.path.join(root, inc)):
                targets.append(os.path.normpath(inc))
        graph[rel] = targets
    return graph


def circles(graph):
    """Every strongly connected group of more than one file, and every file
    that includes itself (Tarjan's algorithm)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, ()):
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
            if len(group) > 1 or v in graph.get(v, ()):
                found.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folders = argv[2:] or FOLDERS
    climbs = climbing_includes(argv[1], folders)
    for rel, inc in climbs:
        print(f'include climbs out of its folder: {rel} includes {inc}', file=sys.stderr)
    found = circles(include_graph(argv[1], folders))
    for group in found:
        print('include circle: ' + ' <-> '.join(group), file=sys.stderr)
    return 1 if climbs or found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
