#pragma once
// What a script sees of the screen: the elements and scene objects a tap can aim at,
// where they are in screen pixels, and the buttons and texts a player can read.
//
// An element is visible when it is active, on an enabled canvas, not faded out by its
// canvas groups, and its centre lies on the screen and inside every clipping parent.
// A scene object (a slot, a tile) is visible when it is active and its position falls
// on the screen through the camera that draws its layer.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace sim {

struct TapAim {
    std::optional<engine::Vec2> screen;  // where to press; unset when there is none
    std::string error;                   // why not ("no element ...", "... is hidden")
};

// The centre of the first visible element or scene object named by `path` (each name
// inside the one before; the last may also be the text of a button). When several
// match, the first one a press at its centre would reach wins over those covered by
// another element.
TapAim AimAt(const std::vector<std::string>& path);
// A point in canvas units from the bottom-left of the first canvas.
std::optional<engine::Vec2> CanvasToScreen(engine::Vec2 canvasPoint);
// The centre of a scene object (not on a canvas) on the screen, when it is visible.
std::optional<engine::Vec2> SceneObjectOnScreen(const engine::GameObject& object);

struct ScreenText {
    std::string name;  // the object's name
    std::string path;  // names from the canvas's root object down, joined by '/'
    std::string text;
    bool interactable = true;  // buttons: whether a tap would press it
    engine::Rect rect;         // buttons: the part on the screen, in pixels, inside every clip
};

// Every visible button (with the text of its first label) and every visible label
// with text, in drawing order.
std::vector<ScreenText> VisibleButtons();
std::vector<ScreenText> VisibleTexts();

}  // namespace sim
