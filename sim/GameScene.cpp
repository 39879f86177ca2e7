#include "sim/GameScene.h"

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "content/BoardTemplates.h"
#include "content/Content.h"
#include "engine/Runtime.h"

namespace sim {

void BuildGameScene(engine::Runtime& runtime) {
    content::RegisterContent();
    runtime.LoadSceneNow("Game");
    // The board's singletons, where the game scene does not make them yet.
    if (!FieldAssistant::main) content::CreateBoardObjects(runtime);
    if (Level::all.empty()) content::LoadLevels();
}

void ResetGameStatics() {
    Chip::busyList.clear();
    Chip::gravityBlockers.clear();
    Slot::all.Clear();
    Slot::folder.reset();
    LevelProfile::main.reset();
    SugarChip::live_count = HoneyChip::live_count = LuckyChip::live_count = 0;
    Weed::all.clear();
    Weed::seed = Weed::lastWeedCrush = 0;
}

}  // namespace sim
