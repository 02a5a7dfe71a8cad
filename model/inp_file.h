// The program's own text document, the inp_file (.inp): the notes editor
// saves and inserts it, and the name catalogues of PINS/ are files of it
// (inp_file.cpp). All integers little-endian:
//
//   offset  size  field
//   0       16    the signature: four i32, 22111963, 404976, 99, 167330
//   16      2     u16 L: the glyph bytes that follow
//   18      L     mytext glyph codes, 200 a line break; no end code is written
//
// A reader stops at the first byte that is neither a glyph (0..163) nor a
// line break, so an end code 255 left by another writer ends the text too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "model/types.h"

constexpr int32_t inp_signature[4] = {22111963, 404976, 99, 167330};
constexpr size_t inp_signature_bytes = sizeof inp_signature;
constexpr size_t inp_head_bytes = inp_signature_bytes + 2;   // the signature, then the u16 length

// Whether the first n bytes of head match the signature as far as they go
// (n may be below 16: a file cut inside it still tells its kind).
bool inp_signature_matches(const unsigned char *head, size_t n);
// The whole file of the first `length` glyphs of text.
std::vector<unsigned char> inp_file_bytes(const mytext *text, uint16_t length);
// A byte an inp_file body may hold: a glyph code or the line break.
inline bool inp_body_byte(unsigned char b) { return b <= MY_GREEK_LAST || b == MY_NEWLINE; }
