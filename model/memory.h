// Memory blocks and files held for the length of a scope, and the one place
// every screen save and working buffer of a window comes from.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

/*=== holders ===*/
struct free_delete {   // free() of a malloc'ed block
  void operator()(void *p) const noexcept { free(p); }
};
template <typename T>
using malloc_ptr = std::unique_ptr<T, free_delete>;
using block_ptr = malloc_ptr<unsigned char>;   // a screen save or a text buffer

struct file_close {
  void operator()(FILE *f) const noexcept { fclose(f); }
};
using file_ptr = std::unique_ptr<FILE, file_close>;   // closed on every way out of a scope

/*=== screen saves and working buffers (memory.cpp) ===*/
// Every screen save and working buffer of the boxes, menus, fields, panes,
// rubber bands and the font chooser comes from here (never NULL for n = 0).
// Test seam: block_alloc_fail_at = k makes the k-th call from now return
// NULL (0 = never).
void *block_alloc(size_t n);
extern int block_alloc_fail_at;
