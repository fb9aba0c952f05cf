/*
 * Raises the malloc mmap and trim thresholds, only where the C library defines them.
 */
#include "MemoryReuse.h"

#include <malloc.h>

namespace platform {

void keepFreedMemoryForReuse()
{
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace platform
