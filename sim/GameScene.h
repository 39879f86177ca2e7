#pragma once
// The game scene the simulator plays in.
namespace engine {
class Runtime;
}

namespace sim {

void BuildGameScene(engine::Runtime& runtime);

}  // namespace sim
