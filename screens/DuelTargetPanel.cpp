/*
 * Keeps the faces and the bar of a duel in step with the jam on the board. Enabling it on a duel
 * level picks the faces, then starts a routine that counts both jams, sets the bar and changes the
 * moods until the session reports the target reached. The counts are static per game, so they can
 * be asked for without a panel: `counting_` decides whether the routine's last counts answer or a
 * fresh count does. Disabling it stops the routine and clears that flag.
 */
#include "screens/DuelTargetPanel.h"

#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/UIImage.h"
#include "screens/MainMenuManager.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"

namespace {

bool IsDuel() {
    const LevelProfile* level = LevelProfile::main.get();
    return level && level->target == FieldTarget::Duel;
}

// A face in a mood where the character has one; its plain picture otherwise.
std::string Face(const std::string& image, const char* mood) {
    // With image "cat" and mood "angry" the name tried is "cat/angry"; if the library lacks it,
    // "cat" itself is used.
    const std::string name = DuelTargetPanel::FaceOf(image, mood);
    return engine::SpriteLibrary::Has(name) ? name : image;
}

}  // namespace

int DuelTargetPanel::JamAcount() {
    return *counting_ ? *jamAcount : SessionHooks::CountJam("Jam A");
}

int DuelTargetPanel::JamBcount() {
    return *counting_ ? *jamBcount : SessionHooks::CountJam("Jam B");
}

float DuelTargetPanel::Fill(int a, int b) {
    // Guards the division when neither side has jam yet and starts the bar in the middle.
    if (a + b <= 0) return 0.5f;
    return static_cast<float>(a) / static_cast<float>(a + b);
}

void DuelTargetPanel::OnEnable() {
    if (!IsDuel()) return;
    ChooseFaces();
    StartRoutine(Refresh());
}

void DuelTargetPanel::OnDisable() {
    StopAllRoutines();
    // Until it counts again the board's own counts decide.
    counting_ = false;
}

void DuelTargetPanel::ChooseFaces() {
    engine::GameObject* board = Slot::folder.get();
    // The same board with an opponent already chosen keeps its faces. With no board, or with no
    // opponent found, the choice runs again and counts as another play.
    if (board && board_ == board && !opponentImage_.empty()) return;
    board_ = engine::Handle<engine::GameObject>(board);
    ++*plays_;
    std::string player = noAvatar;
    std::vector<const BotPlayer*> others;
    if (const MainMenuManager* menu = MainMenuManager::instane.get())
        for (const BotPlayer& bot : menu->listBot) {
            if (bot.name == "user")
                player = bot.image;
            else
                others.push_back(&bot);
        }
    opponentName_.clear();
    opponentImage_.clear();
    if (!others.empty()) {
        // Its own draw, so the choice leaves the game's random sequence alone.
        const LevelProfile* level = LevelProfile::main.get();
        // The seed mixes level and play number: level 3 on the second play gives 3 * 7919 + 2 =
        // 23759, so a replay of the level draws from another seed.
        engine::RandomSource draw(static_cast<uint64_t>(level ? level->level : 0) * 7919u +
                                  static_cast<uint64_t>(*plays_));
        const BotPlayer* rival = others[draw.Range(0, static_cast<int>(others.size()))];
        opponentName_ = rival->name;
        opponentImage_ = rival->image;
    }
    playerAngry = Face(player, "angry");
    playerNeutral = Face(player, "neutral");
    playerHappy = Face(player, "happy");
    aiAngry = Face(opponentImage_, "angry");
    aiNeutral = Face(opponentImage_, "neutral");
    aiHappy = Face(opponentImage_, "happy");
    aiSad = Face(opponentImage_, "sad");
    // A won duel leaves the opponent's head mirrored, so both scales are reset for the new play.
    if (playerHead) playerHead->gameObject().localScale = engine::Vec3::one();
    if (aiHead) aiHead->gameObject().localScale = engine::Vec3::one();
}

void DuelTargetPanel::Show(const std::string& player, const std::string& ai) {
    if (playerHead) playerHead->sprite = player;
    if (aiHead) aiHead->sprite = ai;
}

engine::Routine DuelTargetPanel::Refresh() {
    for (;;) {
        jamAcount = SessionHooks::CountJam("Jam A");
        jamBcount = SessionHooks::CountJam("Jam B");
        // Set only after both counts are written, so a reader never gets the counts of an earlier
        // play.
        counting_ = true;
        const float fill = Fill(*jamAcount, *jamBcount);
        if (progressBar) progressBar->fillAmount = fill;
        // 3 cells against 9 give 3 / 12 = 0.25, below 0.3: the player looks angry and the opponent
        // happy. Exactly 0.3 or 0.7 is still neutral.
        if (fill < 0.3f)
            Show(playerAngry, aiHappy);
        else if (fill > 0.7f)
            Show(playerHappy, aiAngry);
        else
            Show(playerNeutral, aiNeutral);
        const SessionAssistant* session = SessionAssistant::main.get();
        if (session && session->reachedTheTarget) {
            Show(playerHappy, aiSad);
            if (playerHead) playerHead->gameObject().localScale = engine::Vec3::one();
            // The beaten opponent turns away.
            if (aiHead) aiHead->gameObject().localScale = engine::Vec3(-1, 1, 1);
            // The routine ends but `counting_` stays set, so the final counts keep answering until
            // the panel is disabled.
            co_return;
        }
        co_await engine::Seconds(0.3f);
    }
}
