#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

#ifdef __EMSCRIPTEN__
namespace {

void BrowserFrame(void* arg) {
    const auto& frame = *static_cast<std::function<bool()>*>(arg);
    if (!frame()) emscripten_cancel_main_loop();
}

}  // namespace

void RunMainLoop(const std::function<bool()>& frame) {
    // Owned by the page from here on: the loop may call it until the tab closes.
    auto* owned = new std::function<bool()>(frame);
    // 0: at the browser's own frame rate; 1: main's stack is kept, as a loop would.
    emscripten_set_main_loop_arg(&BrowserFrame, owned, 0, 1);
}
#else
void RunMainLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
}
#endif

}  // namespace engine::platform
