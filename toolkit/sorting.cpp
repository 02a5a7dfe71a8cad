// Index sorting: one in-place quicksort per key type that carries a parallel
// array of 16-bit row numbers along with every exchange, and the name key by
// which the lists sort alphabetically.
//
// The exact scheme (middle pivot copied once, Hoare partition, both scans
// stopping on keys equal to the pivot) decides the order in which rows with
// equal keys are shown, so it is kept as it is.
#include <utility>
#include "toolkit/sorting.h"

#include "model/program.h"

namespace {

/*=== comparisons ===*/

// Plain numbers compare by their type; a double NaN is neither below nor
// above any key, so it stops both scans like a key equal to the pivot.
template <typename K>
bool below(const K &a, const K &b) {
  return a < b;
}

template <>
bool below<sort_key24>(const sort_key24 &a, const sort_key24 &b) {
  for (int w = 0; w < 3; w++)
    if (a.w[w] != b.w[w]) return a.w[w] < b.w[w];
  return false;
}

/*=== the worker ===*/

// Sorts keys[lo..hi]; rows, when not nullptr, follow every exchange.
template <typename K>
void quick_sort(K *keys, uint16_t *rows, int lo, int hi) {
  int i = lo, j = hi;
  const K pivot = keys[lo + (hi - lo) / 2];
  do {
    while (below(keys[i], pivot) && i < hi) i++;
    while (below(pivot, keys[j]) && j > lo) j--;
    if (i <= j) {
      std::swap(keys[i], keys[j]);
      if (rows) std::swap(rows[i], rows[j]);
      i++;
      j--;
    }
  } while (i <= j);
  if (lo < j) quick_sort(keys, rows, lo, j);
  if (i < hi) quick_sort(keys, rows, i, hi);
}

template <typename K>
void start_sort(K *keys, uint16_t *rows, int n) {
  if (n > 1) quick_sort(keys, rows, 0, n - 1);
}

// The accent fold of the name keys: accented letters and the final sigma
// become their plain letter of the same case; small letters stay small.
mytext key_fold(mytext c) {
  switch (c) {
    case 96:
    case 101:
    case 104:
    case 107:
    case 116:
    case 122:
    case 129:
    case 132:
    case 137:
    case 140:
    case 143:
    case 151:
    case 157:
    case 163: return static_cast<mytext>(c - 1);   // tonos
    case 108:
    case 123:
    case 144:
    case 158: return static_cast<mytext>(c - 2);   // dialytika
    case 109:
    case 124: return static_cast<mytext>(c - 3);   // dialytika with tonos
    case 130: return 119;   // final sigma -> capital sigma
    default: return c;
  }
}

}   // namespace

/*=== name keys ===*/

sort_key24 make_sort_key24(const mytext *name) {
  sort_key24 key = {{0, 0, 0}};
  for (int j = 0; j < 24 && name[j] <= MY_GREEK_LAST; j++) {
    mytext c = keyb_gr == 1 ? key_fold(name[j]) : name[j];
    key.w[j / 8] |= static_cast<uint64_t>(c) << (8 * (7 - j % 8));
  }
  return key;
}

/*=== starters and workers, one pair per key type ===*/

void pro_sort_24b(sort_key24 *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_24b(sort_key24 *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_uint(uint32_t *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_uint(uint32_t *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_shoint(int16_t *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_shoint(int16_t *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_int(int32_t *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_int(int32_t *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_ulong(uint64_t *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_ulong(uint64_t *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_signedlong(int64_t *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_signedlong(int64_t *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_double(double *keys, uint16_t *rows, int n) { start_sort(keys, rows, n); }
void qui_sort_double(double *keys, uint16_t *rows, int lo, int hi) { quick_sort(keys, rows, lo, hi); }
void pro_sort_usint(uint16_t *keys, int n) { start_sort<uint16_t>(keys, nullptr, n); }
void qui_sort_usint(uint16_t *keys, int lo, int hi) { quick_sort<uint16_t>(keys, nullptr, lo, hi); }
