// Index sorting (sorting.cpp).
#pragma once

#include <cstdint>
#include "model/types.h"

// Name key: glyph j of the name in word j / 8 at byte 7 - j % 8, so each word
// reads as a big-endian run of 8 glyphs. Keys compare word by word, unsigned.
struct sort_key24 {
  uint64_t w[3];
};
// Packs the first 24 glyphs of name (stopping at the first code above 163);
// with keyb_gr 1 accents and the final sigma are folded, small letters kept.
sort_key24 make_sort_key24(const mytext *name);

// In-place quicksorts (middle pivot, Hoare partition) carrying the row
// numbers along with every exchange. pro_ sorts 0..n-1, qui_ lo..hi inclusive.
void pro_sort_24b(sort_key24 *keys, uint16_t *rows, int n);
void qui_sort_24b(sort_key24 *keys, uint16_t *rows, int lo, int hi);
void pro_sort_uint(uint32_t *keys, uint16_t *rows, int n);
void qui_sort_uint(uint32_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_shoint(int16_t *keys, uint16_t *rows, int n);
void qui_sort_shoint(int16_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_int(int32_t *keys, uint16_t *rows, int n);
void qui_sort_int(int32_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_ulong(uint64_t *keys, uint16_t *rows, int n);
void qui_sort_ulong(uint64_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_signedlong(int64_t *keys, uint16_t *rows, int n);
void qui_sort_signedlong(int64_t *keys, uint16_t *rows, int lo, int hi);
void pro_sort_double(double *keys, uint16_t *rows, int n);
void qui_sort_double(double *keys, uint16_t *rows, int lo, int hi);
void pro_sort_usint(uint16_t *keys, int n);
void qui_sort_usint(uint16_t *keys, int lo, int hi);
