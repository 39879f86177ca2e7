#pragma once
// The program's frame loop. On the desktop a plain loop; in the browser the page's
// animation frames call the frame instead, since a loop that never returns would freeze
// the tab.
#include <functional>

namespace engine::platform {

// Calls `frame` once a frame until it returns false. In the browser it does not return:
// the caller's locals live on while the page runs.
void RunMainLoop(const std::function<bool()>& frame);

}  // namespace engine::platform
