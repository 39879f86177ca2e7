#pragma once
// Builds the board of the chosen level from a clone of its description (slots,
// walls, generators, teleports, blockers, jelly, jam, first chips), hands it to the
// session, makes new chips for generators and power-ups, and takes the board down.
#include <functional>
#include <memory>
#include <string>

#include "board/ChipKind.h"
#include "board/Field.h"
#include "board/Int2.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"

class Chip;

class FieldAssistant : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<FieldAssistant>> main;

    std::unique_ptr<Field> field;

    void StartLevel();
    engine::Routine CreateField();
    void RemoveField();
    // Whether CreateField is running.
    bool building() const { return building_; }

    // World position of the cell at `coord` on the current board.
    engine::Vec3 SlotPosition(int2 coord) const;

    Chip* GetNewSimpleChip(int2 coord, engine::Vec3 position);
    Chip* GetNewSimpleChip(int2 coord, engine::Vec3 position, int id);
    Chip* GetNewCrossBomb(int2 coord, engine::Vec3 position, int id);
    Chip* GetNewStone(int2 coord, engine::Vec3 position);
    Chip* GetSugarChip(int2 coord, engine::Vec3 position);
    Chip* GetHoneyChip(int2 coord, engine::Vec3 position);
    Chip* GetLuckyChip(int2 coord, engine::Vec3 position);
    Chip* GetNewBomb(int2 coord, ChipKind powerup, engine::Vec3 position, int id);

    Chip* AddPowerup(int2 coord, ChipKind powerup);
    void AddPowerup(ChipKind powerup);

    void BlockCrush(int2 coord, bool radius, bool force = false);
    void JellyCrush(int2 coord);

    // Places the start-up boosters chosen before the level on the finished board.
    static inline engine::PerGame<std::function<void(engine::GameObject* folder)>>
        placeStartBoosters;

  protected:
    void Awake() override { main = this; }

  private:
    engine::Routine StartLevelRoutine();
    Chip* MakeChip(const std::string& key, const std::string& name, int2 coord,
                   engine::Vec3 position);
    void BuildCell(const SlotSettings& s);
    bool building_ = false;
    int buildGeneration_ = 0;
};
