/*
 * Supplies the defaults widgets build on: placing draw items on the screen, a rectangle hit test,
 * and the upward search through canvas groups that can lock a subtree.
 */
#include "engine/ui/UIElement.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIDrawContext::Place(DrawItem& item, Rect local) const {
    item.center = toScreen.Apply(local.center());
    const Vec2 s = toScreen.AxisScale();
    item.size = {local.width * s.x, local.height * s.y};
    item.angle = toScreen.Angle();
    // Size and angle cannot express mirroring, which shows as a negative determinant. Toggling
    // lets an item that was already flipped turn back.
    if (toScreen.Determinant() < 0) item.flipY = !item.flipY;
    ApplyClip(item);
}

RectTransform* UIElement::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void UIElement::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void UIElement::BuildDraw(const UIDrawContext&, DrawList&) const {}

bool UIElement::HitTest(Vec2 screen) const {
    if (const RectTransform* rt = rectTransform()) return rt->ContainsScreenPoint(screen);
    return false;
}

// The search starts at the element's own object and climbs to the root. One enabled, locked group
// is enough: an interactable group nested inside it does not unlock it.
bool UIElement::GroupsInteractable() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const auto* g = o->GetComponent<UICanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool UIElement::GroupsBlockRaycasts() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const auto* g = o->GetComponent<UICanvasGroup>();
            g && g->enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

}  // namespace engine
