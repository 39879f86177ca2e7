#pragma once
// Whether a window manager looks after a window's state (full screen, placement).
// Only X11 can run without one; elsewhere the answer is yes.
struct SDL_Window;

namespace engine::platform {

bool HasWindowManager(SDL_Window* window);

}  // namespace engine::platform
