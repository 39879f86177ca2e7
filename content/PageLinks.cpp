#include "content/PageLinks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "profile/Common.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfile.h"
#include "screens/BackKeys.h"
#include "screens/DialogConfirm.h"
#include "screens/DinaLabel.h"
#include "screens/GoalCounts.h"
#include "screens/LevelMap.h"
#include "screens/LevelPageLink.h"
#include "screens/MosaicStoreAssistant.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "specials/BoosterButton.h"
#include "specials/SUBoosterButton.h"

namespace content {

int GoalLeft(const LevelProfile& level, const SessionAssistant& session) {
    return goals::GoalLeft(level, session);
}

namespace {

LevelPageState GameState() {
    LevelPageState s;
    if (LevelProfile::main) s = LevelPageLink::FromDescription(*LevelProfile::main);
    const SessionAssistant* session = SessionAssistant::main.get();
    if (session && LevelProfile::main) {
        s.score = session->score;
        s.stars = session->stars;
        s.movesLeft = session->movesCount;
        s.timeLeft = session->timeLeft;
        s.goalLeft = GoalLeft(*LevelProfile::main, *session);
        if (LevelProfile::main->target == FieldTarget::Color)
            for (int id = 0; id < 6; ++id)
                s.colorLeft[id] = std::max(0, session->countOfEachTargetCount[id]);
        if (LevelProfile::main->target == FieldTarget::Duel) {
            s.duelMine = SessionHooks::duelJamAcount();
            s.duelRival = SessionHooks::duelJamBcount();
        }
    }
    if (ProfileAssistant* profile = ProfileAssistant::main.get();
        profile && profile->local_profile) {
        const UserProfile& p = *profile->local_profile;
        s.bestScore = p.GetScore(s.level);
        // After a win the record holds this play's score already.
        if (session && session->bestScoreBeforeWin >= 0) s.bestScore = session->bestScoreBeforeWin;
        s.moveItems = p.GetItem("move");
        s.timeItems = p.GetItem("time");
    }
    return s;
}

// A call on the session; without one (a page shown on its own) the page that would
// come next.
template <class Method>
std::function<void()> OnSession(Method method, std::string fallbackPage) {
    return [method, fallbackPage = std::move(fallbackPage)] {
        if (SessionAssistant* session = SessionAssistant::main.get())
            (session->*method)();
        else if (UIAssistant::main)
            UIAssistant::main->ShowPage(fallbackPage);
    };
}

template <class Hook>
void SetIfUnset(engine::PerGame<Hook>& hook, Hook value) {
    if (!*hook) *hook = std::move(value);
}

}  // namespace

void LinkPagesToGame() {
    SetIfUnset(LevelPageLink::state, std::function<LevelPageState()>(GameState));
    SetIfUnset(LevelPageLink::addExtraMoves, OnSession(&SessionAssistant::AddExtraMoves, "Field"));
    SetIfUnset(LevelPageLink::addExtraTime, OnSession(&SessionAssistant::AddExtraTime, "Field"));
    SetIfUnset(LevelPageLink::continueLevel, OnSession(&SessionAssistant::Continue, "Field"));
    SetIfUnset(LevelPageLink::restartLevel, OnSession(&SessionAssistant::RestartLevel, "Field"));
    SetIfUnset(LevelPageLink::playNextLevel, OnSession(&SessionAssistant::PlayNextLevel, "Field"));
    SetIfUnset(LevelPageLink::quitLevel, OnSession(&SessionAssistant::Quit, "LevelList"));
    // Leaving goes through the session too: it knows whether the level came from the
    // story map or the challenge list.
    SetIfUnset(LevelPageLink::backToList, OnSession(&SessionAssistant::Quit, "LevelList"));
    // Levels unlocked or a save cleared from the developer overlay show on the open map.
    SetIfUnset(ProfileAssistant::levelMapRefresh, std::function<void()>([] {
                   if (LevelMap* map = LevelMap::main.get()) map->Refresh();
               }));
    SetIfUnset(ProfileAssistant::levelMapUpdateParameters, std::function<void()>([] {
                   if (LevelMap* map = LevelMap::main.get()) map->UpdateMapParameters();
               }));
    // An open dialog holds the back keys until it is answered.
    SetIfUnset(BackKeyHooks::isShowingDialogConfirm,
               std::function<bool()>([] { return *Common::isShowingDialogConfirm; }));
    // The booster the player reached for last, by its name and what it does.
    using Text = std::optional<std::string>;
    SetIfUnset(DinaLabelSources::boosterSelectedName, std::function<Text()>([]() -> Text {
                   const std::string& id = *BoosterButton::boosterSelectedId;
                   if (id.empty()) return std::nullopt;
                   return MosaicStoreAssistant::NameOf(id);
               }));
    SetIfUnset(
        DinaLabelSources::boosterSelectedPackDescription, std::function<Text()>([]() -> Text {
            const std::string& id = *BoosterButton::boosterSelectedId;
            const MosaicStoreAssistant* store = MosaicStoreAssistant::main.get();
            const MosaicStoreAssistant::ItemInfo* item = store ? store->GetItemByID(id) : nullptr;
            if (!item) return std::nullopt;
            return LocalizationAssistant::Text(item->localization_description());
        }));
    // The start-up boosters buy through the store's dialog and are placed on every new
    // board.
    SetIfUnset(
        StartBoosterStore::showDialogBuy,
        std::function<void(const std::string&, const std::string&, std::function<void()>)>(
            [](const std::string& name, const std::string& price, std::function<void()> yes) {
                DialogConfirm::showDialogBuy(name, price, std::move(yes));
            }));
    SetIfUnset(StartBoosterStore::purchase,
               std::function<bool(int, const std::string&, int)>(&MosaicStoreAssistant::Purchase));
    SetIfUnset(FieldAssistant::placeStartBoosters,
               std::function<void(engine::GameObject*)>(&SUBoosterButton::Generate));
    // The back key pauses only a level that is being played.
    SetIfUnset(BackKeyHooks::isInPlay, std::function<bool()>([] {
                   const SessionAssistant* session = SessionAssistant::main.get();
                   return session && session->isPlaying;
               }));
}

}  // namespace content
