/*
 * Turns the names in a script into points on the screen, and lists the buttons and labels that can
 * be seen. AimAt narrows a set of scopes by the outer names of a path, collects candidates for the
 * last one, first by object name and then by button text, and lets Pick choose among them. Objects
 * under a canvas are judged by UiCentre and the others through a camera by SceneObjectOnScreen.
 * The two listing functions use UiCentre as well, so what a dump shows and what a tap can find
 * follow the same rule. Nothing is cached: each call reads the scene as it stands.
 */
#include "sim/ScriptTargets.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

namespace sim {

using engine::GameObject;
using engine::Vec2;

namespace {

// Smaller than this on the screen (a card still scaled to nothing) shows nothing.
constexpr float kMinPixels = 0.5f;
// Applied to the product of the group alphas and, separately, to a label's own colour.
constexpr float kMinAlpha = 0.01f;

GameObject* RootOf(const GameObject& o) {
    GameObject* root = const_cast<GameObject*>(&o);
    while (root->parent()) root = root->parent();
    return root;
}

// Looks for the canvas on the topmost object alone, so an object counts as interface when its root
// carries one.
const engine::Canvas* CanvasOf(const GameObject& o) {
    return RootOf(o)->GetComponent<engine::Canvas>();
}

Vec2 ScreenSize() {
    return engine::Runtime::Current().backend().ScreenSize();
}

// The edges count as on the screen: both 0 and the full width or height pass.
bool OnScreen(Vec2 p) {
    const Vec2 size = ScreenSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

// The rectangle an object of a canvas takes: its own, or its parent's that it fills.
const engine::RectTransform* RectOf(const GameObject& o) {
    return o.GetComponentInParent<engine::RectTransform>();
}

// The point to press on an interface element, or nullopt when it counts as hidden. The centre
// itself has to be visible: an element half on the screen whose centre lies outside is hidden.
std::optional<Vec2> UiCentre(const GameObject& o) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return std::nullopt;
    const engine::Canvas* canvas = CanvasOf(o);
    if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
    // Fading multiplies down the tree, the element's own group included. Groups of 0.1 and 0.05
    // give 0.005, below the limit, though neither is below it alone.
    float alpha = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* group = p->GetComponent<engine::UICanvasGroup>()) alpha *= group->alpha;
    if (alpha < kMinAlpha) return std::nullopt;
    const engine::RectTransform* rt = RectOf(o);
    if (!rt) return std::nullopt;
    const engine::Rect bounds = rt->screenRect();
    if (bounds.width < kMinPixels || bounds.height < kMinPixels) return std::nullopt;
    const Vec2 centre = rt->localToScreen().Apply(rt->rect().center());
    if (!OnScreen(centre)) return std::nullopt;
    // Starts at the parent, since a mask clips what is inside it and not its own object. All masks
    // up to the root must contain the centre.
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<engine::UIRectMask>())
            if (const auto* clip = RectOf(*p); clip && !clip->screenRect().Contains(centre))
                return std::nullopt;
    return centre;
}

// The overlap of two rectangles. Spans 0 to 100 and 80 to 130 give x 80 and width 20. Rectangles
// that are apart or merely touch give size zero, never a negative one, and a further intersection
// keeps it at zero.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float w = std::min(a.xMax(), b.xMax()) - x, h = std::min(a.yMax(), b.yMax()) - y;
    if (w <= 0 || h <= 0) return {x, y, 0, 0};
    return {x, y, w, h};
}

// What of an element's rectangle shows: inside the screen and every clipping parent.
engine::Rect ShownRect(const GameObject& o) {
    const engine::RectTransform* rt = RectOf(o);
    // No rectangle at all yields an empty result.
    if (!rt) return {};
    const Vec2 size = ScreenSize();
    engine::Rect shown = Intersect(rt->screenRect(), {0, 0, size.x, size.y});
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<engine::UIRectMask>())
            if (const auto* clip = RectOf(*p)) shown = Intersect(shown, clip->screenRect());
    return shown;
}

bool OnCanvas(const GameObject& o) {
    return CanvasOf(o) != nullptr;
}

// Interface and scene objects reach the screen by different routes, a canvas transform or a
// camera, so the root decides which test applies.
std::optional<Vec2> CentreOf(const GameObject& o) {
    return OnCanvas(o) ? UiCentre(o) : SceneObjectOnScreen(o);
}

// The object itself counts as inside, and a null start gives false.
bool IsInside(const GameObject* o, const GameObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Whether a press at `at` reaches `o` rather than something drawn over it.
bool Reaches(const GameObject& o, Vec2 at) {
    // A scene object is blocked by any interface at that point. For an interface element the
    // topmost hit may also be a descendant, such as the label on a button; no hit at all means the
    // press does not reach it.
    if (!OnCanvas(o)) return !engine::UI::IsPointerOverUI(at);
    const engine::UIElement* top = engine::UI::RaycastTop(at);
    return top && IsInside(&top->gameObject(), o);
}

// The scene's objects in search order: the canvases as they are drawn, then the other
// roots. Inactive roots (the templates' prototypes) are left out.
std::vector<GameObject*> SearchRoots() {
    std::vector<GameObject*> roots;
    for (engine::Canvas* c : engine::Canvas::All()) roots.push_back(&c->gameObject());
    // Canvas objects can be roots too, so those already in the list are skipped and are not
    // searched twice.
    for (const auto& r : engine::Runtime::Current().roots())
        if (r->activeInHierarchy() && std::find(roots.begin(), roots.end(), r.get()) == roots.end())
            roots.push_back(r.get());
    return roots;
}

// Visits a parent before its children, and children by index; the order of candidates, and so the
// choice among equals, rests on this. Inactive objects are visited too, which lets AimAt tell a
// hidden element from one that does not exist.
template <class Visit>
void Walk(GameObject* o, const Visit& visit) {
    visit(o);
    for (int i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), visit);
}

std::string FirstLabelText(const GameObject& o) {
    for (const auto* label : o.GetComponentsInChildren<engine::UILabel>())
        if (!label->text.empty()) return label->text;
    return "";
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Objects named `name` under `scopes` (themselves included when `self`), in tree order.
std::vector<GameObject*> Named(const std::vector<GameObject*>& scopes, const std::string& name,
                               bool self) {
    std::vector<GameObject*> out;
    for (GameObject* scope : scopes)
        Walk(scope, [&](GameObject* o) {
            // Scopes can lie inside each other, for instance two nested objects of the same name,
            // and then an object is reached more than once. The search in `out` keeps its first
            // place and drops the repeats.
            if ((self || o != scope) && o->name == name &&
                std::find(out.begin(), out.end(), o) == out.end())
                out.push_back(o);
        });
    return out;
}

std::vector<GameObject*> ButtonsReading(const std::vector<GameObject*>& scopes,
                                        const std::string& text, bool self) {
    std::vector<GameObject*> out;
    for (GameObject* scope : scopes)
        Walk(scope, [&](GameObject* o) {
            // The text must equal the button's first non-empty label exactly, case and spaces
            // included.
            if ((self || o != scope) && o->GetComponent<engine::UIButton>() &&
                FirstLabelText(*o) == text && std::find(out.begin(), out.end(), o) == out.end())
                out.push_back(o);
        });
    return out;
}

// The first visible candidate that a press reaches, else the first visible one.
std::optional<Vec2> Pick(const std::vector<GameObject*>& candidates) {
    std::optional<Vec2> first;
    for (GameObject* o : candidates) {
        const auto at = CentreOf(*o);
        if (!at) continue;
        // Among several visible objects of one name, this prefers one that nothing covers, say the
        // button of an open dialog over its namesake on the page behind. If all are covered, the
        // first visible point is still returned, so AimAt gives a point and no error.
        if (Reaches(*o, *at)) return at;
        if (!first) first = at;
    }
    return first;
}

std::string Join(const std::vector<std::string>& path) {
    std::string out;
    for (const std::string& p : path) out += (out.empty() ? "" : "/") + p;
    return out;
}

}  // namespace

std::optional<Vec2> SceneObjectOnScreen(const GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return std::nullopt;
    const auto cameras = engine::Camera::allCameras();
    // The last camera that draws the object's layer draws it on top.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const engine::Camera* camera = *it;
        // The range test must come before the shift, since shifting by a negative or too large
        // count is undefined. Layer 5, for example, tests bit value 32 of the mask.
        if (object.layer < 0 || object.layer > 31 || !(camera->cullingMask & (1 << object.layer)))
            continue;
        const engine::Vec3 p = camera->WorldToScreenPoint(object.position());
        // The first camera found from the back decides: if the object is outside its view, earlier
        // cameras are not tried.
        if (!OnScreen({p.x, p.y})) return std::nullopt;
        return Vec2{p.x, p.y};
    }
    return std::nullopt;
}

std::optional<Vec2> CanvasToScreen(Vec2 canvasPoint) {
    const auto canvases = engine::Canvas::All();
    // The first canvas sets the units for points given as numbers; with none, the caller has to
    // report the failure.
    if (canvases.empty()) return std::nullopt;
    return canvases.front()->CanvasToScreen(canvasPoint);
}

// Finds where to tap for a path. For "Shop/Play" the loop keeps the active objects named Shop,
// then Play is looked for inside them. An empty path returns neither a point nor an error.
TapAim AimAt(const std::vector<std::string>& path) {
    TapAim aim;
    if (path.empty()) return aim;
    std::vector<GameObject*> scopes = SearchRoots();
    bool self = true;
    // Stops before the last part, which is handled below by name and by text. Writing i + 1 avoids
    // subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        scopes = Named(scopes, path[i], self);
        // The roots may match the first name themselves; from the second name on, a match has to
        // lie strictly inside the previous one.
        self = false;
        // Outer elements must be active, so a closed page does not offer its contents. Candidates
        // for the last name are not filtered this way, which lets the message below say "hidden"
        // instead of "no element".
        std::erase_if(scopes, [](const GameObject* o) { return !o->activeInHierarchy(); });
        if (scopes.empty()) {
            aim.error = "nothing active is named \"" + path[i] + "\"";
            return aim;
        }
    }
    const std::string& last = path.back();
    const std::vector<GameObject*> named = Named(scopes, last, self);
    // An object's name wins over a button's text, but only if one with that name is visible. With
    // a hidden object called Play and a visible button reading "Play", the search goes on to the
    // button.
    if ((aim.screen = Pick(named))) return aim;
    const std::vector<GameObject*> reading = ButtonsReading(scopes, last, self);
    if ((aim.screen = Pick(reading))) return aim;
    if (named.empty() && reading.empty())
        aim.error = "no element, scene object or button text is \"" + Join(path) + "\"";
    else
        aim.error = "\"" + Join(path) + "\" is hidden (inactive, faded out or off the screen)";
    return aim;
}

std::vector<ScreenText> VisibleButtons() {
    std::vector<ScreenText> out;
    for (engine::Canvas* canvas : engine::Canvas::All())
        Walk(&canvas->gameObject(), [&](GameObject* o) {
            const auto* button = o->GetComponent<engine::UIButton>();
            // Buttons that are visible but not interactable stay in the list, with the flag
            // telling so. Being covered by something else does not remove a button either, as no
            // press is tested here.
            if (!button || !button->enabled() || !UiCentre(*o)) return;
            out.push_back(
                {o->name, PathOf(*o), FirstLabelText(*o), button->IsInteractable(), ShownRect(*o)});
        });
    return out;
}

std::vector<ScreenText> VisibleTexts() {
    std::vector<ScreenText> out;
    for (engine::Canvas* canvas : engine::Canvas::All())
        Walk(&canvas->gameObject(), [&](GameObject* o) {
            const auto* label = o->GetComponent<engine::UILabel>();
            // The label's own alpha is tested here because UiCentre looks at the groups alone.
            if (!label || !label->enabled() || label->text.empty() || label->color.a < kMinAlpha ||
                !UiCentre(*o))
                return;
            // The last two fields belong to buttons; a label gets fixed values for them.
            out.push_back({o->name, PathOf(*o), label->text, true, {}});
        });
    return out;
}

}  // namespace sim
