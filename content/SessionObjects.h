#pragma once
// The session's objects of the game scene beside the board's: the board input.
namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// Creates the board input (ControlAssistant) under `parent`. Returns the new object.
engine::GameObject* CreateSessionObjects(engine::Runtime& runtime,
                                         engine::GameObject* parent = nullptr);

}  // namespace content
