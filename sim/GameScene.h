#pragma once
// The game scene the simulator plays in, and the game's statics put back between two
// games of one process (the game keeps its singletons and registries in statics;
// the registered levels are kept, they are read once per process).
namespace engine {
class Runtime;
}

namespace sim {

void BuildGameScene(engine::Runtime& runtime);
void ResetGameStatics();

}  // namespace sim
