#!/usr/bin/env python3
"""Writes Errors.inp, the message catalogue, from data/src/messages.txt, and
the header of the messages' names.

The file: four u32 signature values, a u16 length N, then N bytes of mytext:
every entry k is the pair "**" (10, 10), two bytes the look-up skips (here
the entry number in two digits), the text and "|" (40); a line break (200)
separates entries and 255 ends the catalogue. Entry 2m - 1 is the Greek and
entry 2m the English text of message m.

Each text is broken into lines between words, measured with the glyph widths
of font slot 0, the way the message box draws it: four lines of 292 px beside
the emblem, then four of 384 px below it. A text that does not fit, a word
wider than a line, or a character without a glyph fails the build.

The header (--names) names every message that has a "name:" in the source:
enum class msg holds name = m, so the code shows a message by its name and
a message moved to another number takes its callers along. It needs no font,
so the code need not wait for the fonts to be rendered, and it is rewritten
only when it changes, so that an edited text rebuilds no code.

usage: make_errors.py <messages.txt> <greek_letters.txt> <slot-0 font file> <Errors.inp>
       make_errors.py --names <messages.txt> <header>
"""
import re
import struct
import sys

from gruni import read_letters   # the same letter list as GrUni.txt

SIGNATURE = (358910, 762343, 4443, 2330)
GLYPHS = 164
MARK, BAR, NEWLINE, END = 10, 40, 200, 255
LINES = [292] * 4 + [384] * 4   # the room of each line, in pixels
MIN_ENTRIES = 48


def fail(msg):
    sys.exit(f"make_errors: {msg}")


def read_font(path):
    """Key characters and widths of the 164 glyphs of a font file."""
    with open(path, "rb") as f:
        data = f.read(4 + GLYPHS * 12)
    if len(data) < 4 + GLYPHS * 12:
        fail(f"{path}: too short for a font file")
    keys, widths = [], []
    for i in range(GLYPHS):
        key, width = struct.unpack_from("<Bxh", data, 4 + i * 12)
        keys.append(key)
        widths.append(width)
    return keys, widths


def encoder(letters, keys):
    """Maps a character to its mytext code: ASCII through the key characters
    of glyphs 0..94, Greek through the letter table."""
    table = {}
    for code in range(95):
        table.setdefault(chr(keys[code]), code)
    for i, ch in enumerate(letters):
        table[ch] = 95 + i
    return table


NAME = re.compile(r"[a-z][a-z0-9_]*")


def read_messages(path):
    """{m: {"el": text, "en": text, "about": what it is for, "name": its
    name when it has one}} in file order."""
    messages, names, current, lang = {}, {}, None, None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            head = re.match(r"\[(\d+)\]\s*(.*)", line)
            if head:
                m = int(head.group(1))
                if m < 2 or m % 2 or m in messages:
                    fail(f"{path}:{n}: bad or repeated message number {m}")
                current, lang = messages.setdefault(m, {"about": head.group(2).strip()}), None
                continue
            name = re.match(r"name:\s*(.*)", line)
            if name and current is not None:
                given = name.group(1).strip()
                if not NAME.fullmatch(given) or "name" in current:
                    fail(f"{path}:{n}: a message has one name of lower-case letters, digits and '_'")
                if given in names:
                    fail(f"{path}:{n}: the name {given} is message {names[given]}'s already")
                current["name"], names[given], lang = given, m, None
                continue
            field = re.match(r"(el|en):\s*(.*)", line)
            if field and current is not None:
                lang = field.group(1)
                current[lang] = field.group(2).strip()
            elif line[0].isspace() and lang:
                current[lang] += " " + line.strip()
            else:
                fail(f"{path}:{n}: cannot read this line")
    return messages


def layout(text, encode, widths, where):
    """The mytext bytes of one entry text with line breaks between words."""
    for bad in "*|":
        if bad in text:
            fail(f"{where}: '{bad}' may not appear in a text")
    out, line, used = [], 0, 0
    for p, paragraph in enumerate(text.split("\\n")):
        if p:
            out.append(NEWLINE)
            line, used = line + 1, 0
        for w, word in enumerate(paragraph.strip().split()):
            codes = []
            for ch in word:
                if ch not in encode:
                    fail(f"{where}: no glyph for {ch!r}")
                codes.append(encode[ch])
            width = sum(widths[c] for c in codes)
            space = widths[0] if w else 0
            if line < len(LINES) and used + space + width > LINES[line]:
                out.append(NEWLINE)
                line, used, space = line + 1, 0, 0
            elif space:
                out.append(0)
            if line >= len(LINES) or width > LINES[line]:
                fail(f"{where}: the text does not fit its box")
            out += codes
            used += space + width
    return out


def names_header(messages, source):
    """The text of the header that names the messages."""
    lines = ["// The names of the catalogue's messages, written by tools/make_errors.py from",
             f"// {source}: edit that file, not this one.",
             "// Message m in the user's language is catalogue entry m - keyb_gr:",
             "// in_user_language(msg::name) (model/program.h).",
             "#pragma once",
             "",
             "enum class msg : int {"]
    for m, message in messages.items():
        if "name" in message:
            lines.append(f"  {message['name']} = {m},   // {message['about']}")
    lines.append("};")
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    """Writes text to path unless path holds it already, so that the build
    sees no change and recompiles nothing."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--names":
        messages = read_messages(sys.argv[2])
        write_if_changed(sys.argv[3], names_header(messages, "data/src/messages.txt"))
        return
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    messages = read_messages(sys.argv[1])
    keys, widths = read_font(sys.argv[3])
    encode = encoder(read_letters(sys.argv[2]), keys)
    last = max(messages) if messages else 0
    if last < MIN_ENTRIES:
        fail(f"{sys.argv[1]}: messages end at {last}, expected at least {MIN_ENTRIES}")
    body = []
    for m in range(2, last + 1, 2):
        if m not in messages:
            fail(f"{sys.argv[1]}: message {m} is missing; the numbering must hold")
        for entry, lang in ((m - 1, "el"), (m, "en")):
            if lang not in messages[m]:
                fail(f"{sys.argv[1]}: message {m} has no '{lang}' text")
            digits = [16 + (entry // 10) % 10, 16 + entry % 10]
            body += [MARK, MARK] + digits
            body += layout(messages[m][lang], encode, widths, f"message {m} {lang}")
            body += [BAR, NEWLINE]
    body.append(END)
    if len(body) > 0xFFFF:
        fail("the catalogue is longer than its 16-bit length field")
    with open(sys.argv[4], "wb") as f:
        f.write(struct.pack("<4I", *SIGNATURE))
        f.write(struct.pack("<H", len(body)))
        f.write(bytes(body))


if __name__ == "__main__":
    main()
