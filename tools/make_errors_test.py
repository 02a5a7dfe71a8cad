#!/usr/bin/env python3
"""Checks of make_errors.py's names: the header holds each named message
with its number and leaves the others out, a name given twice or ill-formed
fails, and the names leave the catalogue byte for byte as it was.

usage: make_errors_test.py <messages.txt> <greek_letters.txt> <slot-0 font file>
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MESSAGES = LETTERS = FONT = None


def generate(source_text, *mode):
    """(exit status, the output's bytes or None, stderr) for one source:
    the header with mode "--names", else the catalogue."""
    with tempfile.TemporaryDirectory() as d:
        src, out = os.path.join(d, "messages.txt"), os.path.join(d, "out")
        with open(src, "w", encoding="utf-8") as f:
            f.write(source_text)
        args = [src, out] if mode else [src, LETTERS, FONT, out]
        p = subprocess.run([sys.executable, os.path.join(HERE, "make_errors.py"), *mode, *args],
                           capture_output=True, text=True)
        if p.returncode != 0:
            return p.returncode, None, p.stderr
        with open(out, "rb") as f:
            return p.returncode, f.read(), p.stderr


def block(m, name=None):
    head = f"[{m}]  message {m}\n" + (f"name: {name}\n" if name else "")
    return head + f"el: Μήνυμα {m}.\nen: Message {m}.\n\n"


class MakeErrorsNames(unittest.TestCase):
    def test_named_messages_and_only_those(self):
        status, data, _ = generate(block(2, "no_memory") + block(4) + block(6, "file_failed"), "--names")
        self.assertEqual(status, 0)
        entries = re.findall(r"^  (\w+) = (\d+),", data.decode(), re.M)
        self.assertEqual(entries, [("no_memory", "2"), ("file_failed", "6")])
        self.assertIn("enum class msg : int {", data.decode())

    def test_bad_names_fail(self):
        cases = [
            ("the same name twice", block(2, "same") + block(4, "same"), "message 2's already"),
            ("two names for one message", block(2, "one").replace("el:", "name: two\nel:"), "one name"),
            ("capitals", block(2, "NoMemory"), "one name"),
            ("a space", block(2, "no memory"), "one name"),
        ]
        for what, source, error in cases:
            with self.subTest(what):
                status, data, err = generate(source, "--names")
                self.assertNotEqual(status, 0)
                self.assertIsNone(data)
                self.assertIn(error, err)

    def test_names_leave_the_catalogue_as_it_was(self):
        with open(MESSAGES, encoding="utf-8") as f:
            named = f.read()
        unnamed = "".join(line for line in named.splitlines(True) if not line.startswith("name:"))
        self.assertNotEqual(named, unnamed)
        status_named, with_names, _ = generate(named)
        status_unnamed, without_names, _ = generate(unnamed)
        self.assertEqual((status_named, status_unnamed), (0, 0))
        self.assertEqual(with_names, without_names)


if __name__ == "__main__":
    MESSAGES, LETTERS, FONT = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1])
