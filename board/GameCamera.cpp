/*
 * Fits and moves the board camera with coroutines that change orthographicSize and the object's
 * position, while LateUpdate copies the size to the engine camera. FieldArea publishes its
 * rectangle in shared values, which GetTargetSize and GetTargetPosition turn into a fit, so
 * UpdateParameters has to run before either of them. A resize takes one of three ways, chosen by
 * `playing` and `sliding_`: nothing, a new aim for the running slide, or a glide of its own.
 * FieldBackground follows the screen size separately.
 */
#include "board/GameCamera.h"

#include <cmath>

#include "board/FieldAssistant.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "services/ProjectParameters.h"

using engine::NextFrame;
using engine::Vec2;
using engine::Vec3;

engine::PerGamePtr<engine::Handle<GameCamera>> GameCamera::main;
engine::PerGamePtr<engine::Handle<engine::Camera>> GameCamera::cam;
engine::PerGamePtr<engine::Handle<FieldArea>> FieldArea::main_;
engine::PerGame<Vec2> FieldArea::position;
engine::PerGame<Vec2> FieldArea::size{Vec2{720, 1280}};
engine::PerGame<Vec2> FieldArea::screen_size{Vec2{720, 1280}};

namespace {

// Without a running game a fixed 540x960 stands in, so the ratios computed from it stay finite.
Vec2 Screen() {
    if (!engine::Runtime::HasCurrent()) return {540, 960};
    return engine::Runtime::Current().backend().ScreenSize();
}

}  // namespace

// --- area

FieldArea* FieldArea::main() {
    // Looks the area up only while no handle is held, so an area that has not been enabled yet can
    // still be found.
    if (!main_ && engine::Runtime::HasCurrent())
        main_ = engine::Runtime::Current().FindObjectOfType<FieldArea>();
    return main_.get();
}

void FieldArea::UpdateParameters() {
    size = rectSize;
    position = rectPosition;
    screen_size = parentSize;
}

void FieldArea::OnEnable() {
    // The values are published before the camera is told, because its fit reads the shared copies
    // and not this component.
    main_ = this;
    UpdateParameters();
    if (GameCamera* camera = GameCamera::main.get()) camera->OnScreenResize();
}

void FieldArea::OnDestroy() {
    // Another area may have taken over as main since; only the current one may clear the handle.
    if (main_.get() == this) main_.reset();
}

// --- camera

void GameCamera::Awake() {
    main = this;
    cam = gameObject().GetComponent<engine::Camera>();
    // Starts from the size set on the component; otherwise the first LateUpdate would overwrite it
    // with the default 5.
    if (engine::Camera* c = cam.get()) orthographicSize = c->orthographicSize;
    screenSeen_ = Screen();
}

void GameCamera::LateUpdate() {
    if (const Vec2 screen = Screen(); screen != screenSeen_) {
        screenSeen_ = screen;
        OnScreenResize();
    }
    if (engine::Camera* c = cam.get()) c->orthographicSize = orthographicSize;
}

// True exactly when LateUpdate would have nothing to do: no new screen size and no size left to
// copy.
bool GameCamera::IsIdle() const {
    const engine::Camera* c = cam.get();
    return Screen() == screenSeen_ && (!c || c->orthographicSize == orthographicSize);
}

void GameCamera::OnDisable() {
    // Its routines end with it.
    sliding_ = false;
}

void GameCamera::OnDestroy() {
    if (main.get() == this) main.reset();
}

// Takes the larger of the half height needed for the width and the one needed for the height, so
// both fit. With slot_offset 1, a 9x9 board, an area filling its parent and a 540x960 screen, a =
// 9 * 0.5 * 960 / 540 = 8 and b = 4.5, so the result is 8.
float GameCamera::GetTargetSize() const {
    const FieldAssistant* fa = FieldAssistant::main.get();
    const Field* field = fa ? fa->field.get() : nullptr;
    const float w = field ? static_cast<float>(field->width) : 9.0f;
    const float h = field ? static_cast<float>(field->height) : 9.0f;
    const float o = ProjectParameters::Values().slot_offset;
    const Vec2 screen = Screen();
    const Vec2 area = FieldArea::size, whole = FieldArea::screen_size;
    const float a = area.x > 0 ? o * w * (whole.x / area.x) * 0.5f * screen.y / screen.x : 0;
    const float b = area.y > 0 ? o * h * (whole.y / area.y) * 0.5f : 0;
    return std::max(a, b);
}

// Moves the camera against the area's offset, which makes the board appear inside the area. With s
// = 8, an area 128 units up in a parent 1280 high gives y = 8 * (-256 / 1280) = -1.6.
Vec3 GameCamera::GetTargetPosition(float s) const {
    const Vec2 screen = Screen();
    const Vec2 whole = FieldArea::screen_size;
    const float x =
        whole.x != 0 ? s * screen.x / screen.y * (-2 * FieldArea::position->x / whole.x) : 0;
    const float y = whole.y != 0 ? s * (-2 * FieldArea::position->y / whole.y) : 0;
    return {x, y, -10};
}

// Slow at both ends and fastest in the middle: 0.3 per second at t = 0 and 3.3 at t = 0.5. The
// added 0.05 is what gets t away from 0, where the step would otherwise be zero.
float GameCamera::Step(float t) {
    return ((0.5f - std::fabs(0.5f - t)) + 0.05f) * engine::Time::unscaledDeltaTime() * 6;
}

void GameCamera::ShowField() {
    StartRoutine(ShowFieldRoutine());
}

engine::Routine GameCamera::ShowFieldRoutine() {
    // `playing` keeps a second show from starting while the board is already shown.
    if (playing) co_return;
    playing = true;
    sliding_ = true;
    while (!FieldArea::main()) co_await NextFrame();
    FieldArea::main()->UpdateParameters();
    float s = GetTargetSize();
    orthographicSize = s;
    Vec3 target = GetTargetPosition(s);
    const Vec3 start = kOffStage;
    float t = 0;
    refit_ = false;
    while (t < 1) {
        if (refit_) {
            // The board page laid out its area (or the window changed) mid-slide.
            refit_ = false;
            s = GetTargetSize();
            orthographicSize = s;
            target = GetTargetPosition(s);
        }
        // The last step can carry t past 1; the clamp then puts the camera exactly on the target.
        t += Step(t);
        gameObject().SetPosition(Vec3::Lerp(start, target, engine::Mathf::Clamp01(t)));
        co_await NextFrame();
    }
    // From here on a resize starts its own glide, as no slide is left to read refit_.
    sliding_ = false;
}

void GameCamera::HideField() {
    StartRoutine(HideFieldRoutine());
}

engine::Routine GameCamera::HideFieldRoutine() {
    if (!playing) co_return;
    // Clearing this first also ends a running ResizeRoutine, whose loop tests it, so the two do
    // not pull against each other.
    playing = false;
    const Vec3 start = gameObject().position();
    float t = 0;
    while (t < 1) {
        t += Step(t);
        gameObject().SetPosition(Vec3::Lerp(start, kOffStage, engine::Mathf::Clamp01(t)));
        co_await NextFrame();
    }
}

void GameCamera::OnScreenResize() {
    FieldArea* area = FieldArea::main();
    if (!area || !gameObject().activeInHierarchy()) return;
    area->UpdateParameters();
    // Hidden or sliding out there is nothing to fit, and stopping the slide out would
    // leave the board half on screen.
    if (!playing) return;
    // Sliding in (the board page enables its area right after the show starts): the
    // slide keeps its easing and aims at the new fit.
    if (sliding_) {
        refit_ = true;
        return;
    }
    // An earlier glide still aims at the old fit and has to stop before the new one starts.
    StopAllRoutines();
    StartRoutine(ResizeRoutine());
}

engine::Routine GameCamera::ResizeRoutine() {
    if (FieldArea* area = FieldArea::main()) area->UpdateParameters();
    const float s = GetTargetSize();
    const Vec3 target = GetTargetPosition(s);
    // Covers the distance in about a third of a second: 2 units give speed 6. The minimum of 3
    // lets the size change even when the position is already right.
    const float speed = std::max(3 * Vec3::Distance(target, gameObject().position()), 3.0f);
    while (playing) {
        if (gameObject().position() == target && orthographicSize == s) co_return;
        const float step = engine::Time::unscaledDeltaTime() * speed;
        orthographicSize = engine::Mathf::MoveTowards(orthographicSize, s, step);
        gameObject().SetPosition(Vec3::MoveTowards(gameObject().position(), target, step));
        co_await NextFrame();
    }
}

// --- background

void FieldBackground::Awake() {
    screenSeen_ = Screen();
    if (const auto* r = gameObject().GetComponent<engine::SpriteRenderer>(); r && image.empty())
        image = r->sprite;
}

void FieldBackground::LateUpdate() {
    if (const Vec2 screen = Screen(); screen != screenSeen_) {
        screenSeen_ = screen;
        LoadBackground();
    }
}

bool FieldBackground::IsIdle() const {
    return Screen() == screenSeen_;
}

void FieldBackground::LoadBackground() {
    // The shared picture wins over the component's own whenever one is set.
    if (!background->empty()) image = background;
    if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>(); r && !image.empty())
        r->sprite = image;
    // The picture keeps its proportions: it overflows the screen on the long side.
    const Vec2 screen = Screen();
    const float pictureRatio = 720.0f / 1280.0f;
    // Narrower than 0.5625, such as 1080x2400 at 0.45, the picture is widened by 600 on each side;
    // otherwise, equality included, it grows in height.
    if (screen.y > 0 && screen.x / screen.y < pictureRatio) {
        offsetMin = {-600, 0};
        offsetMax = {600, 0};
    } else {
        offsetMin = {0, -600};
        offsetMax = {0, 600};
    }
}
