#include "content/SessionObjects.h"

#include <string>

#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "profile/LevelBonus.h"
#include "screens/DialogConfirm.h"
#include "screens/LevelMap.h"
#include "screens/MainMenuManager.h"
#include "session/ControlAssistant.h"
#include "session/EndBonusFastForward.h"
#include "session/SessionHooks.h"

namespace content {

engine::GameObject* CreateSessionObjects(engine::Runtime& runtime, engine::GameObject* parent) {
    engine::GameObject* o = runtime.CreateObject("ControlAssistant", parent);
    o->AddComponent<ControlAssistant>();
    o->AddComponent<EndBonusFastForward>();
    return o;
}

void InstallSessionHooks() {
    SessionHooks::isLevelChallange = MainMenuManager::isLevelChallange;
    SessionHooks::getTotalStar = [] {
        if (MainMenuManager* menu = MainMenuManager::instane.get()) menu->getTotalStar();
    };
    SessionHooks::applyMapLocation = LevelMap::ApplyLocationOf;
    SessionHooks::hasLevelBonus = [](int level) {
        const LevelBonus* gifts = LevelBonus::instane.get();
        return gifts && gifts->getBonus(level).has_value();
    };
    // The gift is the player's once the dialog opens: the dialog only shows it.
    SessionHooks::showDialogBonus = [](std::function<void()> onYes) {
        const LevelBonus* gifts = LevelBonus::instane.get();
        const int level = LevelProfile::main ? LevelProfile::main->level : 0;
        const std::optional<Bonus> gift = gifts ? gifts->getBonus(level) : std::nullopt;
        if (!gift || !LevelBonus::Grant(*gift)) {
            if (onYes) onYes();
            return;
        }
        DialogConfirm::showDialogBonus(*gift, std::move(onYes));
    };
    std::string missing;
    for (const std::string& name : SessionHooks::Missing())
        missing += (missing.empty() ? "" : ", ") + name;
    // A status line, like the session's own, for the overlay and the log's sinks; every
    // simulator run would print a warning. Said once per run: a process that plays many
    // games would repeat it for each.
    static std::string said;
    if (!missing.empty() && missing != said)
        engine::Log::Info("Session", "SessionHooks",
                          "no part of the game answers these yet: " + missing);
    said = missing;
}

}  // namespace content
