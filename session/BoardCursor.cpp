#include "session/BoardCursor.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "board/Chip.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "services/Pages.h"
#include "services/ProjectParameters.h"
#include "session/ControlAssistant.h"
#include "session/SessionAssistant.h"

engine::PerGamePtr<engine::Handle<BoardCursor>> BoardCursor::main;

namespace {

// Arrow keys and the side of the board they point to (y grows upwards).
constexpr struct {
    engine::Key key;
    Side side;
} kArrows[] = {{engine::Key::Up, Side::Top},
               {engine::Key::Down, Side::Bottom},
               {engine::Key::Left, Side::Left},
               {engine::Key::Right, Side::Right}};

// How far an arrow looks past holes in the board for the next cell.
constexpr int kFarthestStep = 32;

void Take(engine::Input& input, engine::Key key) {
    input.keyDown[static_cast<int>(key)] = false;
}

// The straight side from `a` towards its neighbour `b`, Side::Null when they are not.
Side SideTowards(const Slot& a, const Slot& b) {
    for (Side side : Utils::straightSides)
        if (a.x() + Utils::SideOffsetX(side) == b.x() && a.y() + Utils::SideOffsetY(side) == b.y())
            return side;
    return Side::Null;
}

}  // namespace

bool BoardCursor::InPlay() {
    const SessionAssistant* session = SessionAssistant::main.get();
    // A booster that takes the board's taps turns the board's input off meanwhile.
    const ControlAssistant* control = ControlAssistant::main.get();
    return session && session->isPlaying && session->iteraction && control && control->enabled() &&
           engine::Time::timeScale() > 0 && !Pages::InTransition() && Pages::Current() == "Field";
}

void BoardCursor::Awake() {
    main = this;
    const engine::Handle<BoardCursor> self(this);
    runtime().SetInputHandler(
        kInputHandler,
        [self](engine::Runtime& game) {
            if (self) self->HandleKeys(game.input());
        },
        // Keys only: nothing to do in a frame where none goes down.
        [](const engine::Runtime&) { return true; });
}

void BoardCursor::OnDestroy() {
    runtime().SetInputHandler(kInputHandler, nullptr);
    if (main.get() == this) main.reset();
}

void BoardCursor::Mark(Slot* slot) {
    if (slot && slot->chip())
        marked = slot;
    else
        marked.reset();
}

void BoardCursor::SwapMarkedTowards(Side side) {
    Slot* from = marked.get();
    marked.reset();
    if (!from || !from->chip()) return;
    // The same request a drag makes: the session refuses what a drag could not do.
    ControlAssistant::swap->Invoke(from->chip(), side);
}

void BoardCursor::Click(Slot* slot) {
    if (!slot) {
        marked.reset();
        return;
    }
    if (Slot* from = marked.get()) {
        if (from == slot) {
            marked.reset();
            return;
        }
        const Side side = SideTowards(*from, *slot);
        if (side != Side::Null) {
            SwapMarkedTowards(side);
            return;
        }
    }
    Mark(slot);
}

Slot* BoardCursor::Step(const Slot* from, Side side) const {
    // Over holes in the board to the next cell in that direction.
    const int dx = Utils::SideOffsetX(side), dy = Utils::SideOffsetY(side);
    for (int k = 1; k <= kFarthestStep; ++k)
        if (Slot* s = Slot::GetSlot(from->x() + dx * k, from->y() + dy * k)) return s;
    return nullptr;
}

Slot* BoardCursor::StartingCell() const {
    // The cell nearest the middle of the board.
    float sx = 0, sy = 0;
    int n = 0;
    for (const auto& entry : Slot::all) {
        if (!entry.second) continue;
        sx += static_cast<float>(entry.first.x);
        sy += static_cast<float>(entry.first.y);
        ++n;
    }
    if (n == 0) return nullptr;
    sx /= static_cast<float>(n);
    sy /= static_cast<float>(n);
    Slot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& entry : Slot::all) {
        Slot* s = entry.second.get();
        if (!s) continue;
        const float d =
            std::hypot(static_cast<float>(s->x()) - sx, static_cast<float>(s->y()) - sy);
        if (d < bestDistance) bestDistance = d, best = s;
    }
    return best;
}

void BoardCursor::HandleKeys(engine::Input& input) {
    if (!InPlay()) return;
    for (const auto& arrow : kArrows) {
        if (!input.GetKeyDown(arrow.key)) continue;
        Take(input, arrow.key);
        if (marked) {
            Slot* to = marked->Near(arrow.side);
            SwapMarkedTowards(arrow.side);
            if (to) cursor = to;
        } else if (!cursor) {
            cursor = StartingCell();  // the first press shows the cursor where it starts
        } else if (Slot* next = Step(cursor.get(), arrow.side)) {
            cursor = next;
        }
        return;
    }
    for (engine::Key pick : {engine::Key::Space, engine::Key::Enter}) {
        if (!input.GetKeyDown(pick)) continue;
        Take(input, pick);
        if (!cursor) cursor = StartingCell();
        if (marked.get() == cursor.get())
            marked.reset();
        else
            Mark(cursor.get());
        return;
    }
    if (marked && input.GetKeyDown(engine::Key::Escape)) {
        // Dropping the pick is all the key does: the pause waits for the next press.
        Take(input, engine::Key::Escape);
        marked.reset();
    }
}

void BoardCursor::Update() {
    if (!InPlay()) {
        marked.reset();
        pressed_.reset();
        return;
    }
    const engine::Input& input = runtime().input();
    ControlAssistant* control = ControlAssistant::main.get();
    if (!control) return;
    const bool touch = control->isMobilePlatform;
    const bool down =
        touch ? input.touchCount() > 0 && input.touches[0].phase == engine::Touch::Phase::Began
              : input.GetMouseButtonDown(0);
    const bool up =
        touch ? input.touchCount() > 0 && input.touches[0].phase == engine::Touch::Phase::Ended
              : input.GetMouseButtonUp(0);
    const engine::Vec2 p =
        touch ? (input.touchCount() > 0 ? input.touches[0].position : engine::Vec2{})
              : input.mousePosition;
    if (down) {
        pressed_.reset();
        if (engine::UI::IsPointerOverUI(p)) return;
        Slot* s = control->GetSlotFromTouch();
        if (!s) {
            marked.reset();  // a press beside the board
            return;
        }
        pressed_ = s;
        pressPoint_ = p;
    }
    if (!up || !pressed_) return;
    Slot* pressed = pressed_.get();
    pressed_.reset();
    const float travel = (p - pressPoint_).Length();
    if (travel > ControlAssistant::kDragShare * runtime().backend().ScreenSize().y) {
        marked.reset();  // a drag: ControlAssistant swapped or refused it
        return;
    }
    if (control->GetSlotFromTouch() == pressed) Click(pressed);
}

engine::GameObject* BoardCursor::Ring(engine::Handle<engine::GameObject>& ring, const char* name,
                                      const std::string& sprite, int order) {
    if (!ring) {
        if (sprite.empty()) return nullptr;
        engine::GameObject* o = runtime().CreateObject(name);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayer = "Effects";
        r->sortingOrder = order;
        ring = o;
    }
    return ring.get();
}

void BoardCursor::Place(engine::Handle<engine::GameObject>& ring, const Slot* slot) {
    engine::GameObject* o = ring.get();
    if (!o) return;
    o->SetActive(slot != nullptr);
    if (!slot) return;
    o->SetPosition(slot->gameObject().position());
    if (auto* r = o->GetComponent<engine::SpriteRenderer>()) {
        const float size = ProjectParameters::Values().slot_offset * 1.08f;
        r->size = {size, size};
    }
}

void BoardCursor::LateUpdate() {
    // Drawn only once they are used, so a game nobody clicks or keys makes no object.
    if (marked) Ring(markRing_, "BoardMark", markSprite, 20);
    if (cursor) Ring(cursorRing_, "BoardCursor", cursorSprite, 21);
    const bool playing = InPlay();
    Place(markRing_, playing ? marked.get() : nullptr);
    Place(cursorRing_, playing ? cursor.get() : nullptr);
}

bool BoardCursor::IsIdle() const {
    // Nothing marked or pressed and no ring made: a click or a key wakes it.
    return !marked && !cursor && !pressed_ && !markRing_ && !cursorRing_;
}
