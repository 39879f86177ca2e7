#pragma once
// The promoted apps and the banner in the game scene: the feed's loader (its address
// from --feed or the settings key), and the command line option that sets it.
namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

void RegisterAdsOptions();
void CreateAdsObjects(engine::Runtime& runtime);

// The row of promoted apps' tiles: on the main menu (4 tiles) and on the win card (3),
// centred at `y` canvas units from the bottom of `panel`; the row holding the tiles.
// The page's play button, when given, pops up after the tiles: a moment after the main
// menu first shows, and once the win card's tiles have filled.
engine::GameObject* AddMainMenuTiles(engine::GameObject* panel, float y,
                                     engine::GameObject* playButton = nullptr);
engine::GameObject* AddWinTiles(engine::GameObject* panel, float y,
                                engine::GameObject* playButton = nullptr);
// The exit page's advert item on `card`, `y` canvas units from its bottom.
void AddExitAdvert(engine::GameObject* panel, engine::GameObject* card, float y);

}  // namespace content
