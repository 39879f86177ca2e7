#include "content/PageLinks.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "board/Blockers.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/Runtime.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfile.h"
#include "screens/BackKeys.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"

namespace content {
namespace {

template <class T>
int CountInScene() {
    if (!engine::Runtime::HasCurrent()) return 0;
    return static_cast<int>(engine::Runtime::Current().FindObjectsOfType<T>().size());
}

}  // namespace

// How much of the goal is left, counted the way the session's goal routine sees it.
int GoalLeft(const LevelProfile& level, const SessionAssistant& session) {
    switch (level.target) {
        case FieldTarget::None:
            return std::max(0, level.firstStarScore - session.score);
        case FieldTarget::Jelly:
            return CountInScene<Jelly>();
        case FieldTarget::Block:
            return CountInScene<Block>();
        case FieldTarget::Color:
            // A colour already finished can count below 0; it must not hide the others.
            return std::accumulate(session.countOfEachTargetCount.begin(),
                                   session.countOfEachTargetCount.end(), 0,
                                   [](int sum, int left) { return sum + std::max(0, left); });
        case FieldTarget::SugarDrop:
        case FieldTarget::HoneyDrop:
        case FieldTarget::LuckyDrop:
            return std::max(0, level.targetSugarDropsCount - session.targetSugarDropsCount);
        case FieldTarget::Jam:
            return std::max(0, CountInScene<Slot>() - CountInScene<Jam>());
        case FieldTarget::Duel:
            // The rival's cells: the player wins when none are left.
            return SessionHooks::duelJamBcount();
    }
    return 0;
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
    return [method, fallbackPage] {
        if (SessionAssistant* session = SessionAssistant::main.get())
            (session->*method)();
        else if (UIAssistant::main)
            UIAssistant::main->ShowPage(fallbackPage);
    };
}

template <class Hook>
void SetIfUnset(Hook& hook, Hook value) {
    if (!hook) hook = std::move(value);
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
    // The back key pauses only a level that is being played.
    SetIfUnset(BackKeyHooks::isInPlay, std::function<bool()>([] {
                   const SessionAssistant* session = SessionAssistant::main.get();
                   return session && session->isPlaying;
               }));
}

}  // namespace content
