#include "sim/GameScene.h"

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "content/BoardTemplates.h"
#include "content/Content.h"
#include "engine/Runtime.h"

namespace sim {

void BuildGameScene(engine::Runtime& runtime) {
    content::RegisterContent();
    runtime.LoadSceneNow("Game");
    // The board's singletons, where the game scene does not make them yet.
    if (!FieldAssistant::main) content::CreateBoardObjects(runtime);
    if (Level::all->empty()) content::LoadLevels();
}

}  // namespace sim
