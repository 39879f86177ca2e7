/*
 * Runs the registration of scenes and command-line options once, and reports the first reason to
 * refuse a start.
 */
#include "content/Content.h"

#include "board/GameData.h"
#include "content/BoardTemplates.h"
#include "content/GameScene.h"
#include "content/Languages.h"
#include "content/LevelPages.h"
#include "content/PromotedApps.h"
#include "debug/DebugPanel.h"
#include "engine/AppOptions.h"

namespace content {

void RegisterContent() {
    static bool done = false;
    if (done) return;
    // Set before the calls, so a nested call returns at once.
    done = true;
    RegisterLoaderScene();
    RegisterGameScene();
    RegisterPageOptions();
    RegisterLanguageOptions();
    RegisterBoardOptions();
    RegisterAdsOptions();
    RegisterDebugOptions();
}

std::string StartupRefusal() {
    // Data faults come first; a refused option is reported only without them.
    if (const std::string faults = GameData::FaultReport(); !faults.empty()) return faults;
    if (const auto refusal = engine::AppOptions::Refusal()) return *refusal + "\n";
    return "";
}

}  // namespace content
