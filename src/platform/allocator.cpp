#include "platform/allocator.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Allocator {

void keepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    // glibc's own starting value; setting it at all turns the raising off.
    constexpr int kMmapThresholdBytes = 128 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
#endif
}

} // namespace Allocator
