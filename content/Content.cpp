#include "content/Content.h"

#include "content/BoardTemplates.h"
#include "content/GameScene.h"
#include "content/Languages.h"
#include "content/LevelPages.h"

namespace content {

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLoaderScene();
    RegisterGameScene();
    RegisterPageOptions();
    RegisterLanguageOptions();
    RegisterBoardOptions();
}

}  // namespace content
