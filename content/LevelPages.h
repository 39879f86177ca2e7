#pragma once
// The page manager of the game scene and every page a level needs.
//
//   engine::GameObject* ui = content::CreatePages(runtime);   // in the Game scene
//
// `match3 --page NAME` shows page NAME at once instead of the default page.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// The names of the pages CreatePages builds, in building order.
const std::vector<std::string>& LevelPageNames();

// Creates "UI": the canvas, the page manager with its pages and the back keys.
engine::GameObject* CreatePages(engine::Runtime& runtime);

// Registers --page (call before the command line is parsed).
void RegisterPageOptions();

}  // namespace content
