#!/usr/bin/env python3
"""Writes the help texts of Help/ from the UTF-8 sources in data/src/help/.

A help file is mytext bytes with no header: the glyph codes 0..163, the line
break 200, and 255 at the end. Each source <name>.txt becomes Help/<name>.hlp.

In a source, paragraphs are separated by a blank line and the lines of a
paragraph are joined with a space (the help pane wraps the words itself); a
line that starts with "- " begins a line of its own. Lines starting with '#'
are comments. A character that no glyph carries, or a text longer than the
59,999 glyphs the viewer reads, fails the build.

usage: make_help.py <greek_letters.txt> <slot-0 font file> <output folder> <source.txt>...
"""
import os
import sys

from gruni import read_letters
from make_errors import encoder, read_font

NEWLINE, END = 200, 255
MAX_GLYPHS = 59999


def fail(msg):
    sys.exit(f"make_help: {msg}")


def paragraphs(path):
    """The paragraphs of a source, each a list of its lines (a list item is
    a line of its own, the other lines are joined)."""
    result, current = [], []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n").rstrip()
            if line.lstrip().startswith("#"):
                continue
            if not line.strip():
                if current:
                    result.append(current)
                current = []
                continue
            text = line.strip()
            if current and not text.startswith("- "):
                current[-1] += " " + text
            else:
                current.append(text)
    if current:
        result.append(current)
    return result


def encode_text(path, encode):
    out = []
    for p, lines in enumerate(paragraphs(path)):
        if p:
            out += [NEWLINE, NEWLINE]
        for i, line in enumerate(lines):
            if i:
                out.append(NEWLINE)
            for ch in line:
                if ch not in encode:
                    fail(f"{path}: no glyph for {ch!r}")
                out.append(encode[ch])
    if len(out) > MAX_GLYPHS:
        fail(f"{path}: {len(out)} glyphs, the viewer reads at most {MAX_GLYPHS}")
    return out + [END]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    keys, _ = read_font(sys.argv[2])
    encode = encoder(read_letters(sys.argv[1]), keys)
    os.makedirs(sys.argv[3], exist_ok=True)
    for source in sys.argv[4:]:
        name = os.path.splitext(os.path.basename(source))[0] + ".hlp"
        with open(os.path.join(sys.argv[3], name), "wb") as f:
            f.write(bytes(encode_text(source, encode)))


if __name__ == "__main__":
    main()
