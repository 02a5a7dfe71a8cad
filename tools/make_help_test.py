#!/usr/bin/env python3
"""Checks of make_help.py: paragraphs joined and separated, list items kept on
lines of their own, comments left out, the end mark, and a character that no
glyph carries failing the build.

usage: make_help_test.py <greek_letters.txt> <slot-0 font file>
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LETTERS = FONT = None


def run(source_text):
    """(exit status, the help file's bytes or None, stderr) for one source."""
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "case.txt")
        with open(src, "w", encoding="utf-8") as f:
            f.write(source_text)
        out = os.path.join(d, "Help")
        p = subprocess.run([sys.executable, os.path.join(HERE, "make_help.py"), LETTERS, FONT, out, src],
                           capture_output=True, text=True)
        path = os.path.join(out, "case.hlp")
        if p.returncode != 0:
            return p.returncode, None, p.stderr
        with open(path, "rb") as f:
            return p.returncode, f.read(), p.stderr


class MakeHelp(unittest.TestCase):
    def test_paragraphs_lists_and_comments(self):
        status, data, _ = run("# a comment\nab\ncd\n\n- e\n- f\n")
        self.assertEqual(status, 0)
        a, b, c, d, e, f = (69 + i for i in range(6))
        self.assertEqual(list(data), [a, b, 0, c, d, 200, 200, 13, 0, e, 200, 13, 0, f, 255])

    def test_greek_letters(self):
        status, data, _ = run("Άλφα")
        self.assertEqual(status, 0)
        self.assertEqual(list(data), [96, 146, 159, 131, 255])   # Ά λ φ α

    def test_a_character_without_a_glyph_fails(self):
        status, data, err = run("a « b")
        self.assertNotEqual(status, 0)
        self.assertIn("no glyph for '«'", err)


if __name__ == "__main__":
    LETTERS, FONT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
