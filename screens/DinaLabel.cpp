/*
 * Keeps interface labels in step with the game by filling placeholders in a text with current
 * values. A table of named words, built on first use, maps each name to a function that reads the
 * session, the level, the profile or a hook at the moment it is asked. A label takes its pattern
 * from GetText(), replaces each mask's placeholder and hands the result to Write(). Refresh()
 * chooses between words and fixed values, and runs when the label is enabled, when the item
 * counter signals a change and, if `update` is set, at intervals.
 */
#include "screens/DinaLabel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UILabel.h"
#include "profile/Clock.h"
#include "profile/Common.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/GoalCounts.h"
#include "screens/MainMenuManager.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"

// Guards Fill(), which appends to the table: a second run would add every word again.
engine::PerGame<bool> DinaLabel::initialized{false};

namespace {

using Text = std::optional<std::string>;

// The word table of the game, filled when a label first asks.
engine::PerGame<std::vector<std::pair<std::string, DinaLabel::Word>>> gTable;
// Maps a word's name to its position in the table.
engine::PerGame<std::unordered_map<std::string, size_t>> gIndex;

std::vector<std::pair<std::string, DinaLabel::Word>>& Table() {
    return *gTable;
}
std::unordered_map<std::string, size_t>& Index() {
    return *gIndex;
}

const SessionAssistant* Session() {
    return SessionAssistant::main.get();
}
const LevelProfile* CurrentLevel() {
    return LevelProfile::main.get();
}
// Null when there is no profile assistant or when it holds no local profile yet.
const UserProfile* Record() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    return p ? p->local_profile.get() : nullptr;
}

// A word of the session or the level: missing when there is none.
template <class F>
DinaLabel::Word OfSession(F f) {
    // The session is looked up on each call, not when the table is filled, so the word works for
    // sessions that start later. A missing session gives no value, and UpdateLabel() then leaves
    // the label's text alone.
    return [f]() -> Text {
        const SessionAssistant* s = Session();
        if (!s) return std::nullopt;
        return f(*s);
    };
}
template <class F>
DinaLabel::Word OfLevel(F f) {
    return [f]() -> Text {
        const LevelProfile* l = CurrentLevel();
        if (!l) return std::nullopt;
        return f(*l);
    };
}
template <class F>
DinaLabel::Word OfLevelAndSession(F f) {
    // Both sources are needed; with one missing the word has no value.
    return [f]() -> Text {
        const LevelProfile* l = CurrentLevel();
        const SessionAssistant* s = Session();
        if (!l || !s) return std::nullopt;
        return f(*l, *s);
    };
}
// The hook of the game the label is in, read when the label asks.
DinaLabel::Word FromHook(const engine::PerGame<std::function<Text()>>* hook) {
    return [hook]() -> Text {
        // Two dereferences: the pointer to the per-game holder, then the function it holds. An
        // unset hook gives no value.
        const std::function<Text()>& f = **hook;
        return f ? f() : std::nullopt;
    };
}

std::string N(long long v) {
    return std::to_string(v);
}

// The words that guard themselves: a missing source is reported and reads as "".
std::string Guarded(const char* word) {
    // Returning "" differs from returning no value: the placeholder is replaced by nothing and the
    // label is still written.
    engine::Log::Info("DinaLabel", word, "NullReferenceException");
    return "";
}

std::string NextLifeTimer(const UserProfile& record) {
    // With lives at or above the limit there is nothing to count down, so the phrase "full" takes
    // the place of the time.
    if (record.GetItem("life") >= ProjectParameters::Values().lifes_limit)
        return LocalizationAssistant::Text("full");
    const int64_t left = record.next_life_time.Ticks() - Clock::Current().Now().Ticks();
    if (left <= 0) return "00:00";
    const int64_t seconds = left / DateTime::kTicksPerSecond;
    // 3725 seconds make 62 minutes, and 62 % 60 leaves 2, so the label reads "02:05".
    const int64_t minutes = seconds / 60 % 60;  // hours are not shown
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(minutes) + ":" + two(seconds % 60);
}

void Fill() {
    auto& t = Table();
    auto add = [&](const char* name, DinaLabel::Word w) { t.emplace_back(name, std::move(w)); };

    add("CurrentLevel", []() -> Text {
        const LevelProfile* l = CurrentLevel();
        if (!l) return Guarded("CurrentLevel");
        // Challenge levels show no number.
        return MainMenuManager::isLevelChallange(l->level) ? "" : N(l->level);
    });
    add("PlayerLevel", []() -> Text {
        const UserProfile* r = Record();
        if (!r) return Guarded("PlayerLevel");
        // At level 1 the label shows the stored name, or "Player" when none is stored. Above that
        // it shows one less than the current level: 5 reads "LV 4".
        if (r->current_level == 1)
            return engine::SettingsStore::Current().GetString("FBUsername", "Player");
        return "LV " + N(r->current_level - 1);
    });
    add("TotalStar", []() -> Text { return N(MainMenuManager::totalStar); });
    add("CurrentScore", OfSession([](const SessionAssistant& s) { return N(s.score); }));
    add("FirstStarScore", OfLevel([](const LevelProfile& l) { return N(l.firstStarScore); }));
    add("SecondStarScore", OfLevel([](const LevelProfile& l) { return N(l.secondStarScore); }));
    add("ThirdStarScore", OfLevel([](const LevelProfile& l) { return N(l.thirdStarScore); }));
    add("BestScore", []() -> Text {
        const LevelProfile* l = CurrentLevel();
        const UserProfile* r = Record();
        // The score is looked up by level number in the profile, so both must be there.
        if (!l || !r) return std::nullopt;
        return N(r->GetScore(l->level));
    });
    add("BlockCount", []() -> Text { return N(goals::BlocksOnBoard()); });
    add("BlockCountTotal",
        OfSession([](const SessionAssistant& s) { return N(s.blockCountTotal); }));
    add("JellyCount", []() -> Text { return N(goals::JellyOnBoard()); });
    add("JellyCountTotal",
        OfSession([](const SessionAssistant& s) { return N(s.jellyCountTotal); }));
    add("JamCount", []() -> Text { return N(SessionHooks::CountJam("Jam A")); });
    add("JamCountTotal", []() -> Text { return N(goals::SlotsOnBoard()); });
    add("SugarCount",
        OfSession([](const SessionAssistant& s) { return N(s.targetSugarDropsCount); }));
    add("SugarCountTotal",
        OfLevel([](const LevelProfile& l) { return N(l.targetSugarDropsCount); }));
    add("CurrentMoves", OfSession([](const SessionAssistant& s) { return N(s.movesCount); }));
    add("CurrentTime",
        OfSession([](const SessionAssistant& s) { return DinaLabel::TimerFormat(s.timeLeft); }));
    add("WaitingStatus", []() -> Text { return Utils::waitingStatus; });
    add("TargetBlock", OfLevel([](const LevelProfile& l) { return N(goals::BlockSlots(l)); }));
    add("TargetSugar", OfLevel([](const LevelProfile& l) { return N(l.targetSugarDropsCount); }));
    add("TargetJelly", OfLevel([](const LevelProfile& l) { return N(goals::JellySlots(l)); }));
    // The jam slots over all slots of the level, such as "5/64".
    add("TargetJam", OfLevel([](const LevelProfile& l) {
            return N(goals::JamASlots(l)) + "/" + N(static_cast<long long>(l.slots.size()));
        }));
    // The phrase key is built from the target's name, so the names listed in
    // RequriedLocalizationKeys() must match what FieldTargetName() returns.
    add("TargetModeName", OfLevel([](const LevelProfile& l) {
            return LocalizationAssistant::Text(std::string("targetmodename_") +
                                               FieldTargetName(l.target));
        }));
    add("BoosterSelectedName", FromHook(&DinaLabelSources::boosterSelectedName));
    add("BoosterSelectedPackDescription",
        FromHook(&DinaLabelSources::boosterSelectedPackDescription));
    add("LifesCount", []() -> Text { return N(ItemCounter::Count("life")); });
    add("SpinCost", FromHook(&DinaLabelSources::spinCost));
    add("LastReward", FromHook(&DinaLabelSources::lastReward));
    // One number per colour, joined by commas in the order of the counts. Overshot goals are held
    // at zero: 3, -1, 5 reads "3,0,5".
    add("ColorCollections", OfSession([](const SessionAssistant& s) {
            std::string out;
            for (size_t i = 0; i < s.countOfEachTargetCount.size(); ++i)
                out += (i ? "," : "") + N(std::max(0, s.countOfEachTargetCount[i]));
            return out;
        }));
    add("NextLifeTimer", []() -> Text {
        const UserProfile* r = Record();
        // Without a profile the word is empty text, not a missing value, so the rest of the label
        // is still written.
        return r ? NextLifeTimer(*r) : "";
    });
    add("Bonus", []() -> Text {
        // A nonzero "FirstWin" setting selects the bonus for later wins; unset or zero selects the
        // one for the first.
        const bool repeat = engine::SettingsStore::Current().GetInt("FirstWin") != 0;
        return "+" + N(repeat ? Common::BONUS_WIN_SECOND : Common::BONUS_WIN_FRIST);
    });

    // The game's own words.
    // The story level the main menu's play button opens.
    add("ReachedLevel", []() -> Text { return N(MainMenuManager::PlayLevel()); });
    // How much of the goal is left (points to the first star for a score goal).
    add("GoalLeft", OfLevelAndSession([](const LevelProfile& l, const SessionAssistant& s) {
            return N(goals::GoalLeft(l, s));
        }));
    add("ScoreToFirstStar", OfLevelAndSession([](const LevelProfile& l, const SessionAssistant& s) {
            // Stops at zero once the star is reached.
            return N(std::max(0, l.firstStarScore - s.score));
        }));
    // The cells of the duel rival's jam.
    add("RivalJamCount", []() -> Text { return N(SessionHooks::duelJamBcount()); });
    add("PlayerJamCount", []() -> Text { return N(SessionHooks::duelJamAcount()); });
    // Items that buy more of the limit on the out-of-moves offer.
    add("MoveItems", []() -> Text { return N(ItemCounter::Count("move")); });
    add("TimeItems", []() -> Text { return N(ItemCounter::Count("time")); });
    // A time limit is formatted as a clock and a limit of another kind as a plain number: 90 reads
    // "01:30" or "90".
    add("CurrentLimit", OfLevel([](const LevelProfile& l) {
            return l.limitation == Limitation::Time ? DinaLabel::TimerFormat(l.limit) : N(l.limit);
        }));

    auto& index = Index();
    // Runs after the last add(), when the positions are final. If a name were added twice, emplace
    // would keep the first.
    for (size_t i = 0; i < t.size(); ++i) index.emplace(t[i].first, i);
}

}  // namespace

void DinaLabel::Initialize() {
    if (initialized) return;
    Fill();
    initialized = true;
}

const std::vector<std::pair<std::string, DinaLabel::Word>>& DinaLabel::words() {
    Initialize();
    return Table();
}

// Null for an unknown name. The pointer leads into the table, which does not grow after Fill(), so
// it stays valid between calls.
const DinaLabel::Word* DinaLabel::FindWord(const std::string& name) {
    Initialize();
    const auto it = Index().find(name);
    return it == Index().end() ? nullptr : &Table()[it->second].second;
}

std::string DinaLabel::TimerFormat(float seconds) {
    // Rounded up, so the clock shows "00:00" only when no time is left: 0.3 reads "00:01" and 59.2
    // reads "01:00". Negative time counts as zero. Minutes are not wrapped at an hour, so 3725
    // reads "62:05".
    const long long t = static_cast<long long>(std::ceil(std::max(0.0f, seconds)));
    const long long minutes = t / 60, rest = t - 60 * minutes;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(minutes) + ":" + two(rest);
}

std::string DinaLabel::ReplaceAll(std::string pattern, const std::string& key,
                                  const std::string& value) {
    const std::string placeholder = "{" + key + "}";
    size_t at = 0;
    while ((at = pattern.find(placeholder, at)) != std::string::npos) {
        pattern.replace(at, placeholder.size(), value);
        // Steps past the inserted value, so a value that contains the placeholder itself is not
        // replaced again and the loop ends. With key "0" and value "{0}!", the pattern "{0} of
        // {0}" becomes "{0}! of {0}!".
        at += value.size();
    }
    return pattern;
}

void DinaLabel::Awake() {
    Initialize();
    // A label already assigned is kept; otherwise the one on the same object is used.
    if (!label) label = gameObject().GetComponent<engine::UILabel>();
    const engine::Handle<DinaLabel> self(this);
    // The callback holds a handle, so a signal that reaches it after the component has gone does
    // nothing.
    subscription_ = ItemCounter::refresh->Add([self] {
        if (self) self->Refresh();
    });
    subscribed_ = true;
}

void DinaLabel::OnEnable() {
    Refresh();
}

void DinaLabel::Refresh() {
    // Fixed values are finished text, as in the purchase dialog; the other masks carry word names
    // that must be looked up.
    if (fixedValues)
        UpdateLabel2();
    else
        UpdateLabel();
}

void DinaLabel::Update() {
    // The text is only read on screen: where nobody sees the game it need not follow.
    if (runtime().unseen()) return engine::Component::Update();
    if (!update) return;
    // Unscaled time keeps the label moving while the game is paused.
    const float now = static_cast<float>(runtime().unscaledTime());
    if (now - lastTime < delay) return;
    lastTime = now;
    Refresh();
}

void DinaLabel::OnDestroy() {
    // `subscribed_` is set in Awake(), so a label that never woke has nothing to remove.
    if (subscribed_) ItemCounter::refresh->Remove(subscription_);
    subscribed_ = false;
}

std::string DinaLabel::GetText() const {
    return localized ? LocalizationAssistant::Text(key) : text;
}

std::vector<std::string> DinaLabel::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    // A label with literal text needs no phrase of its own, but the target names and "full" are
    // always reported, whichever words its masks use.
    if (localized && !key.empty()) keys.push_back(key);
    for (const char* target :
         {"None", "Jelly", "Block", "Color", "SugarDrop", "Jam", "Duel", "HoneyDrop", "LuckyDrop"})
        keys.push_back(std::string("targetmodename_") + target);
    keys.push_back("full");  // "NextLifeTimer" with every life there
    return keys;
}

void DinaLabel::Write(const std::string& result) {
    engine::UILabel* target = label.get();
    if (!target || IsDestroying()) return;
    // An unchanged text is not assigned again, which matters because refreshes often produce the
    // same result.
    if (target->text != result) target->text = result;
}

void DinaLabel::UpdateLabel() {
    if (!label || IsDestroying()) return;
    std::string pattern = GetText();
    for (const Mask& mask : masks) {
        const Word* word = FindWord(mask.value);
        // An unknown word or a missing value abandons the whole update. The label keeps its
        // previous text instead of showing a half-filled pattern.
        if (!word) return;
        const std::optional<std::string> value = (*word)();
        if (!value) return;
        // Masks work in order on the same string, so a later mask also sees the text put in by
        // earlier ones.
        pattern = ReplaceAll(std::move(pattern), mask.key, *value);
    }
    Write(pattern);
}

void DinaLabel::UpdateLabel2() {
    if (!label || IsDestroying()) return;
    std::string pattern = GetText();
    // The values go in as they are, without a word lookup, so this path cannot stop halfway.
    for (const Mask& mask : masks) pattern = ReplaceAll(std::move(pattern), mask.key, mask.value);
    Write(pattern);
}
