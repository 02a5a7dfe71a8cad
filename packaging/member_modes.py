#!/usr/bin/env python3
"""Gives the members of Debian packages (debian-binary, control.tar.*,
data.tar.*) mode 0644 in their ar headers, as dpkg-deb writes them.

  member_modes.py <package.deb>...

cpack's DEB generator writes each member as a file and takes its mode into
the ar header from there, so the package's bytes would hang on the umask of
whoever packs (0600 under umask 077). Only the headers' mode fields change;
a file that is no ar archive is a fault (status 1).
"""
import os
import sys

MAGIC = b'!<arch>\n'
HEADER = 60
MODE = slice(40, 48)    # of a header: its mode, octal, padded with spaces
SIZE = slice(48, 58)


def with_member_modes(data):
    """The archive data with every member's mode 0644."""
    if not data.startswith(MAGIC):
        raise ValueError('not an ar archive')
    out = bytearray(data)
    pos = len(MAGIC)
    while pos < len(data):
        header = data[pos:pos + HEADER]
        if len(header) != HEADER or header[58:60] != b'`\n':
            raise ValueError(f'a broken member header at byte {pos}')
        out[pos + MODE.start:pos + MODE.stop] = b'100644  '
        size = int(header[SIZE])
        pos += HEADER + size + size % 2
    return bytes(out)


def main(paths):
    for path in paths:
        with open(path, 'rb') as f:
            data = f.read()
        try:
            fixed = with_member_modes(data)
        except ValueError as error:
            print(f'{path}: {error}', file=sys.stderr)
            return 1
        if fixed == data:
            continue
        temporary = path + '.tmp'
        with open(temporary, 'wb') as f:
            f.write(fixed)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, os.stat(path).st_mode & 0o7777)
        os.replace(temporary, path)
    return 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
