#pragma once
// The piece on a board cell, common to every kind (ordinary chips, stones, drops,
// bombs): colour, slot link, its motion towards the slot, the busy and gravity
// bookkeeping the game waits on, destroy and hide sequences, score and clips. What
// differs between kinds is the IChipLogic on the same object.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/ChipKind.h"
#include "board/Side.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class AnimationClip;
}  // namespace engine

class IChipLogic;
class Slot;

class Chip : public engine::Component {
  public:
    // A named animation clip authored on a chip template: the name the game plays it
    // by, and either the key of a clip in the animation library or, without one, the
    // length and repetition of a clip that only keeps time.
    struct Clip {
        std::string name;
        float length = 0.3f;
        bool loop = false;
        std::string clip;
        Clip() = default;
        Clip(std::string n, float len = 0.3f, bool repeat = false, std::string key = {})
            : name(std::move(n)), length(len), loop(repeat), clip(std::move(key)) {}
        bool operator==(const Clip& o) const { return name == o.name; }
    };

    // Every chip whose `busy` is set, oldest hold first. A deque: a moving chip goes
    // from the front to the back at every step of its motion.
    static engine::PerGame<std::deque<engine::Handle<Chip>>> busyList;
    // Every chip that has woken and is not removed yet, in no order: for questions
    // asked of all chips at once, where the order does not matter.
    static engine::PerGame<std::vector<Chip*>> woken;
    // The chips of `woken` that are in the scene now (FindObjectsOfType<Chip> in
    // another order, without looking at every other component).
    static std::vector<Chip*> Active();
    // In its slot, on its spot and unpushed: the physics has nothing to do.
    bool Rests() const;
    // Every chip whose `gravity` is cleared: while any exists nothing falls or is made.
    static engine::PerGame<std::vector<engine::Handle<Chip>>> gravityBlockers;
    static constexpr int universalColorId = 10;
    static constexpr int uncoloredId = -1;
    static const std::array<engine::Color, 6> colors;
    static const std::array<const char*, 6> chipTypes;  // "Red" ... "Orange"
    // The colour name of `id` clamped to 0..5.
    static const char* ColorName(int id);
    // Everything on the board that sleeps looks again: the slots' components and every
    // chip's physics. For a change that nothing below announces.
    static void WakeBoard();
    // The slots' gravity, generators and teleports look again: called on every change
    // they watch (a chip placed, removed, busy or not, holding gravity; a blocker gone
    // or grown; a reshading).
    static void WakeSlots();
    // This chip's physics looks again (its slot, place, push or release changed).
    void WakePhysics() { physics_.Wake(); }

    engine::Handle<Slot> slot;
    ChipKind chipType = ChipKind::None;
    int id = 0;
    int powerId = 0;
    bool move = false;
    bool destroyable = true;
    int movementID = 0;
    // Whoever pushes a chip or moves one that is not busy calls WakePhysics: a resting
    // chip's physics sleeps (Explode and the slots' chip changes do it themselves).
    engine::Vec3 impulse;
    float velocity = 0;
    std::string jamType;
    bool destroying = false;
    engine::Vec3 lastPosition;
    engine::Vec3 zVector;
    engine::Handle<IChipLogic> logic;
    std::function<void()> onPress = [] {};
    std::function<void()> onUnpress = [] {};
    std::vector<Clip> clips_serialized;
    engine::Handle<engine::Animation> anim;
    std::unordered_map<std::string, std::shared_ptr<const engine::AnimationClip>> clips;

    bool busy() const { return _busy; }
    // The physics sleeps (the chip rested when it last looked, and nothing on the board
    // has changed since).
    bool PhysicsAsleep() const;
    void SetBusy(bool value);
    bool gravity() const { return _gravity; }
    void SetGravity(bool value);

    bool IsColored() const { return id >= 0 && id < 6; }
    bool IsUncolored() const { return id == uncoloredId; }
    bool IsUniversalColor() const { return id == universalColorId; }
    bool IsMatcheble() const;

    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack);
    // Whether `chip` is in `stack`. For the list of the prediction in progress (the
    // outermost GetDangeredChips and all it recurses into) this reads a mark on the
    // chip instead of scanning, which keeps a board full of bombs linear.
    static bool InDangered(const std::vector<Chip*>& stack, const Chip* chip);
    // A number naming the prediction in progress, 0 outside one. The board does not
    // change during a prediction, so what a logic works out once may serve the rest.
    static std::uint64_t PredictionInProgress();
    // The value of destroying this chip for the level's goal.
    int GetPotencial();
    int GetPotencial(int i);

    void DestroyChip();
    void HideChip(bool collection = false);
    void Minimize();
    void ParentRemove();
    // Adds RoundToInt(scoreC x s) to the score; a bubble shows it when above 3.
    void SetScore(float s);

    void Play(const std::string& name);
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool IsPlaying() const;
    void Complete(const std::string& name);
    void OnHit();
    void Flashing(int eventCount);
    void Reset();

    // The clip that plays now ("" when none) and the seconds since it started.
    const std::string& playingClip() const;
    float clipTime() const;

    // Clips this chip uses, beside the kind's own.
    static std::vector<std::string> GetClipNames() { return {"Flashing", "Awake", "Hit"}; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class AnimationAssistant;
    engine::Routine Physics();
    engine::Routine DestroyRoutine();
    engine::Routine HideRoutine();
    engine::Routine MinimizeRoutine();
    engine::Routine CompleteRoutine(std::string name);
    engine::Routine FlashingRoutine(int eventCount);
    engine::Routine TeleportRoutine(engine::Handle<Slot> target);
    // The speed as it would be had the physics looked at the chip in every frame since
    // `sleptAt` (it slows down even at rest).
    void CatchUpVelocity(uint64_t sleptAt);

    // SetBusy(false) then SetBusy(true) at once, as the physics does between two steps.
    void KeepBusy();

    bool _busy = false;
    bool _gravity = true;
    engine::RoutineRef physics_;
    std::uint64_t dangerMark_ = 0;  // the prediction that last listed this chip
};

// Pushes chips away from an explosion and runs the teleport animation.
class AnimationAssistant : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<AnimationAssistant>> main;

    // Every chip within `radius` of `center` gets an impulse that fades with distance.
    static void Explode(engine::Vec3 center, float radius, float force);
    // The chip shrinks, moves into `target` and grows back there.
    static void TeleportChip(Chip* chip, Slot* target);

  protected:
    void Awake() override { main = this; }
};

// Entry points that animation clips call at chosen frames.
class ChipAnimationEvent : public engine::Component {
  public:
    void PlayAnimation(const std::string& name);
    void DestroySelf();
    void SoundShot(const std::string& name);
};
