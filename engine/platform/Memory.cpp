#include "engine/platform/Memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine::platform {

void KeepLargeBlocksOffTheHeap() {
#ifdef __GLIBC__
    // glibc raises its threshold each time a large block is freed, so after start-up
    // the game's pictures and sounds would land in the heap and their memory would stay
    // there after they go.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine::platform
