/*
 * Asks glibc to trim its heap; elsewhere the function is empty.
 */
#include "engine/core/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bb {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace bb
