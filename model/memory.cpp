// The one allocation point of screen saves and working buffers.
#include "model/memory.h"

int block_alloc_fail_at = 0;

void *block_alloc(size_t n) {
  if (block_alloc_fail_at > 0 && --block_alloc_fail_at == 0) return nullptr;
  return malloc(n ? n : 1);
}
