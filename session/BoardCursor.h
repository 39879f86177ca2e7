#pragma once
// Playing without a drag. A click on a chip marks it (a ring); a click on a straight
// neighbour swaps the two; a click on the marked chip, off the board or on a chip
// further away moves the mark or clears it. On the keyboard, the arrows move a cursor
// over the board, Space or Return picks the chip under it, an arrow then swaps it with
// that neighbour, and Escape drops the pick. The drag (ControlAssistant) stays as it is.
#include <string>

#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"

namespace engine {
class GameObject;
class Input;
}  // namespace engine

class Slot;

class BoardCursor : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<BoardCursor>> main;
    // The input handler's name: it runs before the interface's keys (name order), and
    // keeps the keys it uses from the pages below while a level plays.
    static constexpr const char* kInputHandler = "BoardKeys";

    std::string markSprite;    // the ring round the marked chip
    std::string cursorSprite;  // the keyboard's cell

    engine::Handle<Slot> marked;
    engine::Handle<Slot> cursor;  // empty until an arrow is pressed

    // Whether the player may pick and swap now: a level plays, takes the player's
    // moves, the board's input is on (no booster holds it), and the board page shows
    // with no transition or pause over it.
    static bool InPlay();
    // A click (press and release on one cell without a drag) on `slot`.
    void Click(Slot* slot);
    void ClearMark() { marked.reset(); }
    // The keys of this frame; the ones it acts on are taken out of `input`.
    void HandleKeys(engine::Input& input);

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    void Mark(Slot* slot);
    void SwapMarkedTowards(Side side);
    Slot* Step(const Slot* from, Side side) const;
    Slot* StartingCell() const;
    engine::GameObject* Ring(engine::Handle<engine::GameObject>& ring, const char* name,
                             const std::string& sprite, int order);
    void Place(engine::Handle<engine::GameObject>& ring, const Slot* slot);

    engine::Handle<Slot> pressed_;
    engine::Vec2 pressPoint_;
    engine::Handle<engine::GameObject> markRing_;
    engine::Handle<engine::GameObject> cursorRing_;
};
