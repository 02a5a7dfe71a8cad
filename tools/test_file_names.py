#!/usr/bin/env python3
"""Finds names that two test files of one folder both define for the linker.

  test_file_names.py <tests folder>

The test files of a folder (tests/<folder>/*_test.cpp) are linked into one
executable. A class, or an inline, constexpr or template function or
variable, that two of them define outside an anonymous namespace is one
entity to the linker: it keeps one definition of its member functions and
drops the other without a word, so a test runs with another file's fixture.
(Plain functions and variables defined twice fail the link by themselves.)
Each such name is printed with its files, and the exit status is 1.
"""
import os
import re
import sys

TOKEN = re.compile(r'''
    (?P<skip>//[^\n]*|/\*.*?\*/)                       # comments
  | (?P<string>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"   # raw string
       |(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"               # string
       |(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')              # character
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)            # preprocessor line
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|\S)
''', re.S | re.M | re.X)

TYPE_KEYS = {'class', 'struct', 'union', 'enum'}
WEAK_KEYS = {'inline', 'constexpr', 'consteval', 'template'}


def tokens(text):
    """The words and punctuation of a C++ source, without comments and
    preprocessor lines; each literal becomes the token '"'."""
    for m in TOKEN.finditer(text):
        if m.group('skip') or m.group('directive'):
            continue
        if m.group('string'):
            yield '"'
        else:
            yield m.group(0)


def statement_end(toks, i):
    """Index of the '{' or ';' that ends the declaration starting at i, with
    brackets and parentheses skipped."""
    depth = 0
    while i < len(toks):
        t = toks[i]
        if t in ('(', '['):
            depth += 1
        elif t in ')]':
            depth -= 1
        elif depth == 0 and t in '{;':
            return i
        i += 1
    return i


def defined_names(text):
    """Names given a definition with external linkage outside an anonymous
    namespace that the linker keeps silently once: class types, and inline,
    constexpr or template functions and variables (qualified by their named
    namespaces)."""
    toks = list(tokens(text))
    names = set()
    scopes = []   # 'anon', 'block', or a namespace name
    i = 0
    start = True   # at the start of a declaration
    while i < len(toks):
        t = toks[i]
        at_namespace_scope = all(s not in ('anon', 'block') for s in scopes)
        if t == 'namespace':
            j = i + 1
            parts = []
            while j < len(toks) and toks[j] not in ('{', ';', '='):
                if toks[j] != '::' and toks[j] != 'inline':
                    parts.append(toks[j])
                j += 1
            if j < len(toks) and toks[j] == '{':
                scopes.append('::'.join(parts) if parts else 'anon')
                i, start = j + 1, True
                continue
            i = j + 1   # a namespace alias
            start = True
            continue
        if t == 'extern' and i + 2 < len(toks) and toks[i + 1] == '"' and toks[i + 2] == '{':
            scopes.append('extern')
            i, start = i + 3, True
            continue
        if t == '{':
            scopes.append('block')
            i, start = i + 1, True
            continue
        if t == '}':
            if scopes:
                scopes.pop()
            i, start = i + 1, True
            continue
        if t == ';':
            i, start = i + 1, True
            continue
        if start and at_namespace_scope:
            end = statement_end(toks, i)
            decl = toks[i:end]
            prefix = '::'.join(s for s in scopes if s != 'extern')
            name = declared_name(decl, end < len(toks) and toks[end] == '{')
            if name:
                names.add(f'{prefix}::{name}' if prefix else name)
            start = False
            i += 1
            continue
        start = False
        i += 1
    return names


def declared_name(decl, has_body):
    """The name a declaration at namespace scope defines for the linker with
    a definition it keeps once (see defined_names), or None."""
    if not decl or decl[0] in ('static', 'using', 'typedef', 'friend', 'static_assert') or 'namespace' in decl:
        return None
    head = skip_template_head(decl, 0)
    # A class, struct, union or enum with a body: the name is followed by
    # nothing, a base list or final (class X {, struct X : base {).
    if head < len(decl) and decl[head] in TYPE_KEYS:
        k = head + 1
        if decl[head] == 'enum' and k < len(decl) and decl[k] in ('class', 'struct'):
            k += 1
        if has_body and k < len(decl) and re.match(r'[A-Za-z_]\w*$', decl[k]):
            rest = decl[k + 1:]
            if not rest or rest[0] in (':', 'final'):
                return decl[k]
        return None
    if not any(t in WEAK_KEYS for t in decl):
        return None
    k = head
    # The declarator's name: the last word before the first '(' (a
    # function) or before '=' / '{' (a variable).
    name = None
    for j in range(k, len(decl)):
        if decl[j] == '(' or decl[j] == '=':
            break
        if re.match(r'[A-Za-z_]\w*$', decl[j]) and decl[j] != 'operator':
            name = decl[j]
    return name


def skip_template_head(decl, k):
    """Index just past 'template <...>' at k."""
    if decl[k] != 'template':
        return k
    k += 1
    depth = 0
    while k < len(decl):
        if decl[k] == '<':
            depth += 1
        elif decl[k] == '>':
            depth -= 1
            if depth == 0:
                return k + 1
        k += 1
    return k


def clashes(tests_dir):
    """[(folder, name, [files])] for names defined by two files of a folder."""
    found = []
    for folder in sorted(os.listdir(tests_dir)):
        base = os.path.join(tests_dir, folder)
        if not os.path.isdir(base):
            continue
        owners = {}
        for name in sorted(os.listdir(base)):
            if not name.endswith('_test.cpp'):
                continue
            with open(os.path.join(base, name), encoding='utf-8') as f:
                for defined in defined_names(f.read()):
                    owners.setdefault(defined, []).append(name)
        for defined, files in sorted(owners.items()):
            if len(files) > 1:
                found.append((folder, defined, files))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = clashes(sys.argv[1])
    for folder, name, files in found:
        print(f'{folder}: {name} defined outside an anonymous namespace in ' + ' and '.join(files))
    sys.exit(1 if found else 0)


if __name__ == '__main__':
    main()
