#!/usr/bin/env python3
"""Writes GrUni.txt, the Greek letter table of the mytext encoding: the two
UTF-8 bytes of each of the 69 letters of glyph codes 95..163, in code order,
nothing between them (138 bytes).

usage: gruni.py <letters source> <output file>
"""
import sys

LETTERS = 69


def read_letters(path):
    """The letters of a letter list: lines starting with '#' and white space
    are skipped, every other character is one letter. Exits unless there are
    69 (make_errors.py reads the list through this too)."""
    letters = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.lstrip().startswith("#"):
                continue
            letters.extend(ch for ch in line if not ch.isspace())
    if len(letters) != LETTERS:
        sys.exit(f"{path}: {len(letters)} Greek letters, expected {LETTERS}")
    return letters


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    letters = read_letters(sys.argv[1])
    data = bytearray()
    for i, ch in enumerate(letters):
        b = ch.encode("utf-8")
        if len(b) != 2:
            sys.exit(f"gruni: letter {i} ({ch!r}) is not a two-byte UTF-8 character")
        data += b
    if len(set(letters)) != LETTERS:
        sys.exit("gruni: a letter appears twice")
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
