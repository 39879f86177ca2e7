#include "engine/platform/SaveFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

void SaveFilesWritten() {
#ifdef __EMSCRIPTEN__
    // The page's script (apps/web/pre.js) mounts the folder and queues the copies, one
    // at a time.
    EM_ASM({
        if (Module.match3SyncSave) Module.match3SyncSave();
    });
#endif
}

}  // namespace engine::platform
