// "DialogPickPlayer": the characters in rows of three on a card, each tile a button with
// the character's face ("Icon") and name. Tiles are named "Avatar_" and the
// character's index in the menu's list.
#include "content/Characters.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/dialogs/Dialogs.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIFader.h"
#include "engine/ui/UIScrollView.h"
#include "screens/DialogPickPlayer.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace content {
namespace {

constexpr Vec2 kCard{660, 1060};
constexpr Vec2 kTile{176, 196};
constexpr float kRowHeight = 206;

// A row is 560 wide, just enough for three tiles of 176 and two gaps of 14, which take 556. Its
// height of 206 leaves 5 units above and below a tile of 196.
GameObject* Row(GameObject& grid) {
    return UiStyle::Box(&grid, "Row", {kCard.x - 100, kRowHeight});
}

GameObject* Tile(GameObject& row) {
    // The count must be read before the new tile joins the row. It gives 0, 1 and 2, hence centres
    // at -190, 0 and 190. A fourth tile would land at 380, outside the row, so the caller has to
    // start a new row after three.
    const int index = row.childCount();
    GameObject* tile = UiStyle::Box(&row, "Tile", kTile);
    UiStyle::Place(*tile, {0.5f, 0.5f}, {(index - 1) * (kTile.x + 14), 0}, kTile, {0.5f, 0.5f});
    auto* back = tile->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0xffffff, 0.7f);
    back->cornerRadius = 28;
    back->outlineWidth = 4;
    back->outlineColor = UiColor::CardEdge.WithAlpha(0.6f);
    tile->AddComponent<engine::UIButton>();
    auto* icon = UiStyle::Image(tile, "Icon", kUnknownAvatar, {136, 136});
    // The icon and the name let the pointer through, so a press anywhere on the tile reaches the
    // button on the tile itself.
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    UiStyle::Place(icon->gameObject(), {0.5f, 1}, {0, -78}, {136, 136}, {0.5f, 0.5f});
    auto* name = UiStyle::Text(tile, "Name", "", TextStyle::Caption, {168, 40});
    name->color = UiColor::Ink;
    name->fontSize = 26;
    name->shrinkToFit = true;
    name->raycastTarget = false;
    UiStyle::Place(name->gameObject(), {0.5f, 0}, {0, 26}, {168, 40}, {0.5f, 0.5f});
    return tile;
}

void Build(GameObject& o) {
    RegisterCharacterArt();
    GameObject* card = DialogFrame(o, kCard, "pick_title");
    card->AddComponent<engine::UIFader>();
    // Places the card again, 30 units below the middle, so this has to come after DialogFrame has
    // made it.
    UiStyle::Place(*card, {0.5f, 0.5f}, {0, -30}, kCard);
    GameObject* body = card->FindChild("Body");
    auto* hint = UiStyle::Text(body, "Hint", "", TextStyle::Body, {560, 60});
    hint->color = UiColor::InkSoft;
    UiStyle::Place(hint->gameObject(), {0.5f, 1}, {0, -92}, {560, 60}, {0.5f, 0.5f});
    PageKit::Phrase(hint, "pick_hint");
    // The grid is 580 x 840. Its pivot is on its bottom edge, so it covers 24 to 864 above the
    // body's bottom, and its width leaves 10 units on each side of a 560 row.
    const Vec2 gridSize{kCard.x - 80, kCard.y - 220};
    engine::UIScrollList* list = UiStyle::List(body, "Grid", gridSize);
    UiStyle::Place(list->gameObject(), {0.5f, 0}, {0, 24}, gridSize, {0.5f, 0});
    list->spacing = 6;
    list->padding = 10;

    auto* picker = o.AddComponent<DialogPickPlayer>();
    // Rows belong under the list's content, not under the list object itself.
    picker->grid = &list->content->gameObject();
    // These are functions, not objects to copy: the picker gets Row to make a row in the grid and
    // Tile to make a tile in a row.
    picker->rowPrelab = Row;
    picker->ItemPrelad = Tile;
}

}  // namespace

void RegisterDialogPickPlayer() {
    engine::Templates::Register("DialogPickPlayer", Build);
}

}  // namespace content
