/*
 * Builds two small widgets and hands back the part a caller goes on working with: the number's
 * label of a counter or the avatar's image. A counter starts at "0" and stays so until the caller
 * binds its label to a value or gives it a component, while the avatar gets its component here.
 * CounterPod places itself by the anchor it is given; AvatarBadge leaves placing to its caller.
 */
#include "content/pages/HubBar.h"

#include "content/Characters.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "screens/DialogPickPlayer.h"

using engine::Color;
using engine::GameObject;

engine::UILabel* CounterPod(GameObject* parent, const char* name, Icon icon, engine::Vec2 anchor,
                            engine::Vec2 at) {
    auto* pod = UiStyle::Image(parent, name, "", {210, 84});
    pod->color = Color::Hex(0x160c36, 0.6f);
    pod->cornerRadius = 42;
    pod->outlineWidth = 3;
    pod->outlineColor = Color::Hex(0xb89cff, 0.45f);
    pod->raycastTarget = false;
    UiStyle::Place(pod->gameObject(), anchor, at, {210, 84}, {0.5f, 0.5f});
    auto* glyph = UiStyle::Image(&pod->gameObject(), "Icon", UiStyle::IconSprite(icon), {70, 70});
    glyph->raycastTarget = false;
    UiStyle::Place(glyph->gameObject(), {0, 0.5f}, {44, 0}, {70, 70}, {0.5f, 0.5f});
    auto* label = UiStyle::Text(&pod->gameObject(), "Count", "0", TextStyle::HudNumber, {120, 64});
    label->fontSize = 40;
    label->shrinkToFit = true;
    // Measured from the pill's left edge, the icon covers 9 to 79 and the number 80 to 200 of 210.
    UiStyle::Place(label->gameObject(), {0, 0.5f}, {140, 0}, {120, 64}, {0.5f, 0.5f});
    return label;
}

engine::UIImage* AvatarBadge(GameObject* parent, const char* name, float size) {
    content::RegisterCharacterArt();
    auto* picture = UiStyle::Image(parent, name, content::kUnknownAvatar, {size, size});
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    picture->gameObject().AddComponent<AvataField>();
    return picture;
}
