// Loud invariants: expect(cond) stops the program, naming the broken
// condition and its place, instead of running on with a bad index.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void expect_failed(const char *cond, const char *file, int line) {
  fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, cond);
  fflush(stderr);
  abort();
}
#define expect(cond) ((cond) ? static_cast<void>(0) : expect_failed(#cond, __FILE__, __LINE__))
