#pragma once
// The story map as content: the level button template and the location templates,
// one per ten story levels, each of one of the scenery themes (MapArt.h).
#include <string>
#include <vector>

#include "board/ContentAssistant.h"

namespace engine {
class GameObject;
}

namespace content {

// The location templates for `storyLevels` levels (at least one), registered anew:
// their names in map order.
std::vector<std::string> RegisterMapLocations(int storyLevels);
std::string MapLocationTemplate(int index);
// The registry's items of the map ("LevelButton").
std::vector<ContentAssistantItem> MapContentItems();
// How many story levels the map holds: the registered levels from 1 on, up to the first
// gap or the first challenge level.
int StoryLevelCount();

}  // namespace content
