#pragma once
// The blockers a level can put on a cell: a block of several levels, a branch that
// holds its chip in place, and a weed that spreads after quiet moves.
#include <string>
#include <vector>

#include "board/IBlock.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

class SlotGravity;
namespace engine {
class Animation;
class SpriteRenderer;
}  // namespace engine

class Block : public IBlock {
  public:
    std::vector<std::string> sprites;  // picture by level (index = level)
    engine::Handle<engine::SpriteRenderer> sr;
    int eventCountBorn = 0;
    engine::Handle<engine::Animation> anim;
    bool destroying = false;
    std::string crush_effect = "BlockCrush";

    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    bool CanItContainChip() const override { return false; }
    int GetLevels() const override { return 3; }

  private:
    void ShowLevel();
    engine::Routine DestroyRoutine();
};

class Branch : public IBlock {
  public:
    int eventCountBorn = 0;
    bool destroying = false;
    engine::Handle<SlotGravity> gravity;
    float angle = 0;  // drawn turned by this many degrees

    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    bool CanItContainChip() const override { return true; }
    int GetLevels() const override { return 1; }

  protected:
    void Start() override;
    void OnDestroy() override;
};

class Weed : public IBlock {
  public:
    static engine::PerGame<std::vector<engine::Handle<Weed>>> all;
    static inline engine::PerGame<int> seed{0};
    static inline engine::PerGame<int> lastWeedCrush{0};

    int eventCountBorn = 0;
    bool destroying = false;
    engine::Handle<engine::Animation> anim;
    std::string crush_effect = "WeedCrush";

    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    bool CanItContainChip() const override { return false; }
    int GetLevels() const override { return 1; }

    static void Grow();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine DestroyRoutine();
};
