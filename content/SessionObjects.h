#pragma once
// The session's objects of the game scene beside the board's: the board input, and
// the session's calls into the menus.
namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// Creates the board input (ControlAssistant, and the end bonus's fast forward) under
// `parent`. Returns the new object.
engine::GameObject* CreateSessionObjects(engine::Runtime& runtime,
                                         engine::GameObject* parent = nullptr);

// Points the session's hooks (SessionHooks) at the parts of the game that answer them,
// and logs the ones no part answers yet (once, unless the list changes).
void InstallSessionHooks();

}  // namespace content
