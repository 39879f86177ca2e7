#pragma once
// The kinds of piece that are not bombs: the ordinary coloured chip, the stone and
// the three drops that must be brought to the exit slots.
#include <string>
#include <vector>

#include "board/IChipLogic.h"
#include "engine/PerGame.h"

class SimpleChip : public IChipLogic, public IAnimateChip {
  public:
    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::SimpleChip; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    int GetPotencial() const override { return 1; }
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
};

class StoneChip : public IChipLogic, public IAnimateChip {
  public:
    engine::Routine Destroying() override;
    ChipKind GetChipType() const override { return ChipKind::Stone; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return false; }
    int GetPotencial() const override { return 1; }
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }
};

// A drop rides the gravity down to an exit slot, where it is collected on a calm
// board; bombs and matches cannot destroy it. One class per kind, each with its own
// count of drops on the board.
class DropChip : public IChipLogic, public IAnimateChip {
  public:
    engine::Routine Destroying() override;
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return false; }
    int GetPotencial() const override { return 0; }
    std::vector<std::string> GetClipNames() const override { return {}; }

    bool live() const { return _live; }
    void SetLive(bool value);
    bool IsIdle() const override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    virtual int& LiveCount() = 0;

  private:
    bool _live = false;
};

class SugarChip : public DropChip {
  public:
    static inline engine::PerGame<int> live_count{0};
    ChipKind GetChipType() const override { return ChipKind::Sugar; }

  protected:
    int& LiveCount() override { return live_count; }
};

class HoneyChip : public DropChip {
  public:
    static inline engine::PerGame<int> live_count{0};
    ChipKind GetChipType() const override { return ChipKind::Honey; }

  protected:
    int& LiveCount() override { return live_count; }
};

class LuckyChip : public DropChip {
  public:
    static inline engine::PerGame<int> live_count{0};
    ChipKind GetChipType() const override { return ChipKind::Lucky; }

  protected:
    int& LiveCount() override { return live_count; }
};
