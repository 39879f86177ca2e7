#pragma once
// The note in the menus' corner while the game waits for the network.
namespace engine {
class Runtime;
}

namespace content {

void CreateConnectionView(engine::Runtime& runtime);

}  // namespace content
