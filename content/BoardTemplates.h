#pragma once
// The board's content templates (slots, chips, walls, blockers, jelly, jam, exit
// markers, effects, score bubbles) and the board's objects of the game scene.
#include <memory>
#include <vector>

#include "board/ContentAssistant.h"

class LevelProfile;

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// The collider a chip carries (tagged "Chip") and the one of a slot (tagged "Slots"):
// what a rocket's trigger meets.
void AddChipCollider(engine::GameObject& chip);
void AddSlotCollider(engine::GameObject& slot);

// Registers every board template with the engine (once; later calls do nothing).
void RegisterBoardTemplates();
// The items the board's ContentAssistant lists.
std::vector<ContentAssistantItem> BoardContentItems();
// Creates the board's singletons: content registry, board builder, session, chip
// animation helper and board camera, under `parent`. Returns the new object.
engine::GameObject* CreateBoardObjects(engine::Runtime& runtime,
                                       engine::GameObject* parent = nullptr);
// Reads data/levels into Level.all (the chip kinds come from the session's table).
// No level at all is a fault of the data folder (GameData).
int LoadLevels();

// The board's command-line option "--level N" (open level N at start).
void RegisterBoardOptions();
// The level of "--level N", or the first level when none is given. A number without
// a level, or with a file that did not load, is refused (AppOptions::Refuse): nullptr.
std::shared_ptr<LevelProfile> CommandLineLevel();
// Puts the board into the game scene: its singletons and the levels; with
// `openLevel`, the command line's level starts once the scene has settled.
void AddBoardToScene(engine::Runtime& runtime, bool openLevel);

}  // namespace content
