#pragma once
// The two scenes of the game: "Loader" (shown while the game starts, then loads
// "Game") and "Game", composed in GameScene.cpp: the one place where the game's
// singletons (pages, board, session, profile, audio, ...) are created.
#include "engine/Math.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

void RegisterLoaderScene();
void RegisterGameScene();

// The shared look of both scenes: the world camera and the painted backdrop.
engine::GameObject* CreateSceneCamera(engine::Runtime& runtime);
engine::GameObject* CreateBackdrop(engine::Runtime& runtime);

}  // namespace content
