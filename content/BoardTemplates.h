#pragma once
// The board's content templates (slots, chips, walls, blockers, jelly, jam, exit
// markers, effects, score bubbles) and the board's objects of the game scene.
#include <vector>

#include "board/ContentAssistant.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// Registers every board template with the engine (once; later calls do nothing).
void RegisterBoardTemplates();
// The items the board's ContentAssistant lists.
std::vector<ContentAssistantItem> BoardContentItems();
// Creates the board's singletons: content registry, board builder, session, chip
// animation helper and board camera, under `parent`. Returns the new object.
engine::GameObject* CreateBoardObjects(engine::Runtime& runtime,
                                       engine::GameObject* parent = nullptr);
// Reads data/levels into Level.all (the chip kinds come from the session's table).
int LoadLevels();

// The board's command-line option "--level N" (open level N at start).
void RegisterBoardOptions();
// Puts the board into the game scene: its singletons, the levels, and the level of
// "--level" when one was given.
void AddBoardToScene(engine::Runtime& runtime);

}  // namespace content
