#include "content/Content.h"

#include "content/GameScene.h"

namespace content {

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLoaderScene();
    RegisterGameScene();
}

}  // namespace content
