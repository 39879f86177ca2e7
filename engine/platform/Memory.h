#pragma once
// How the program's memory is kept, for the windowed game.

namespace engine::platform {

// Large blocks (pictures, sounds, the synthesiser's work) come from and go straight
// back to the system, instead of staying in the heap once freed.
void KeepLargeBlocksOffTheHeap();

}  // namespace engine::platform
