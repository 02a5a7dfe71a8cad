#!/usr/bin/env python3
"""Checks that model/README.md lists every program-wide name.

  glossary_check.py <source root> [folder ...]

The program-wide names are those that a header of the given folders of the
source tree (by default the program's own) declares at its top level with
`extern` (the grep that model/README.md quotes finds their lines): each
declarator of a declaration, which may name several and run over several
lines ("extern int a, b[4],\n    *c;"). A name counts as listed when it
stands in backquotes in the first cell of a table row of the root's
model/README.md, or inside a run written "`first` ... `last`", which covers
the names declared from first to last. The README's count line ("N names on
the M lines") must give the names and the lines that start a declaration.
Exits with status 1, naming each name that is missing and a count that is
wrong.
"""
import os
import re
import sys

from include_check import FOLDERS   # the program's own folders

GLOSSARY = 'model/README.md'

EXTERN = re.compile(r'^extern\b(?!\s*"C")')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
RUN = re.compile(r'`(\w+)`\s*(?:\.\.\.|…)\s*`(\w+)`')
QUOTED = re.compile(r'`(\w+)`')
COUNT = re.compile(r'(\d+)\s+names\s+on\s+the\s+(\d+)\s+lines')


def declarations(root, folders):
    """[(header, text of one extern declaration up to its ';')], in the
    order of the folders and of the lines in each header."""
    found = []
    for folder in folders:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            if not name.endswith('.h'):
                continue
            rel = f'{folder}/{name}'
            with open(os.path.join(root, rel), encoding='utf-8') as f:
                lines = f.read().split('\n')
            for i, line in enumerate(lines):
                if not EXTERN.match(line):
                    continue
                text = ''
                for more in lines[i:]:
                    text += COMMENT.sub('', more) + '\n'
                    if ';' in text:
                        break
                found.append((rel, text[:text.index(';')] if ';' in text else text))
    return found


def split_top_level(text):
    """The parts of text between commas outside brackets and parentheses."""
    parts, depth, part = [], 0, ''
    for c in text:
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(part)
            part = ''
        else:
            part += c
    parts.append(part)
    return parts


def declared_names(declaration):
    """The names one declaration declares; none for a function."""
    names = []
    for part in split_top_level(declaration[len('extern'):]):
        part = part.split('=')[0]
        part = re.sub(r'\[[^\]]*\]', '', part)   # array bounds
        if '(' in part and not re.search(r'\(\s*\*\s*\w+\s*\)', part):
            return []   # a function, not a variable
        pointer_to_function = re.search(r'\(\s*\*\s*(\w+)\s*\)', part)
        if pointer_to_function:
            names.append(pointer_to_function.group(1))
            continue
        words = re.findall(r'\w+', part)
        if words:
            names.append(words[-1])
    return names


def listed_names(glossary, declared):
    """The names the glossary's tables list, runs written out."""
    order = {name: i for i, name in enumerate(declared)}
    listed = set()
    for line in glossary.split('\n'):
        if not line.startswith('|'):
            continue
        first_cell = line.split('|')[1]
        for first, last in RUN.findall(first_cell):
            if first in order and last in order and order[first] <= order[last]:
                listed.update(declared[order[first]:order[last] + 1])
        listed.update(QUOTED.findall(first_cell))
    return listed


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    found = declarations(root, argv[2:] or FOLDERS)
    declared, where = [], {}
    for header, text in found:
        for name in declared_names(text):
            declared.append(name)
            where.setdefault(name, header)
    with open(os.path.join(root, GLOSSARY), encoding='utf-8') as f:
        glossary = f.read()
    listed = listed_names(glossary, declared)
    faults = 0
    for name in declared:
        if name not in listed:
            print(f'{GLOSSARY} does not list {name} (declared in {where[name]})', file=sys.stderr)
            faults += 1
    lines = sum(1 for _, text in found if declared_names(text))
    count = COUNT.search(' '.join(glossary.split()))
    if not count:
        print(f'{GLOSSARY} has no count line ("N names on the M lines")', file=sys.stderr)
        faults += 1
    elif (int(count.group(1)), int(count.group(2))) != (len(declared), lines):
        print(f'{GLOSSARY} counts {count.group(1)} names on {count.group(2)} lines; '
              f'the headers declare {len(declared)} names on {lines} lines', file=sys.stderr)
        faults += 1
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
