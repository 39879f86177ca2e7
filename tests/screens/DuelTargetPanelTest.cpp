// The duel's panel: the bar's fill and the faces from the jam on the board, the counts
// the duel is decided on, the opponent's face, and the turned-away head of a beaten
// opponent.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Jam.h"
#include "engine/Sprite.h"
#include "engine/ui/UIImage.h"
#include "screens/DuelTargetPanel.h"
#include "screens/MainMenuManager.h"
#include "tests/scenarios/ScenarioFixture.h"

using scenario::Scenario;

namespace {

// A duel board of 5 x 4 cells whose chips never line up; `jam` says, row by row from
// the top, which cells hold the player's jam ('a'), the opponent's ('b') or none ('.').
std::string DuelBoard(const std::vector<std::string>& jam) {
    // The place of a letter here is the colour number used below; the legend's color_id is one
    // higher.
    const std::string colours = "RGBY";
    nlohmann::json level = {
        {"target", "Duel"}, {"limit", 20}, {"firstStarScore", 5000}, {"thirdStarScore", 9000}};
    nlohmann::json rows = nlohmann::json::array();
    nlohmann::json legend = nlohmann::json::object();
    for (size_t r = 0; r < jam.size(); ++r) {
        // The rows are listed from the top while y grows upwards: of four rows, the first has y =
        // 3 and the last y = 0.
        const int y = static_cast<int>(jam.size() - 1 - r);
        std::string row;
        for (int x = 0; x < static_cast<int>(jam[r].size()); ++x) {
            // Neighbours in a row differ by 1 and neighbours in a column by 2, modulo 4, so two
            // touching chips never share a colour and no match can change the jam.
            const int colour = (x + 2 * y) % 4;
            if (jam[r][x] == '.') {
                row += colours[colour];
                continue;
            }
            // Jammed cells: 'a'..'d' the player's, 'e'..'h' the opponent's, by colour.
            const bool mine = jam[r][x] == 'a';
            // One letter holds both owner and colour: colour 2 gives 'c' for the player and 'g'
            // for the opponent. Cells alike in both share a legend entry, which is merely written
            // again with the same content.
            const std::string key(1, static_cast<char>((mine ? 'a' : 'e') + colour));
            row += key;
            legend[key] = {{"chip", "SimpleChip"},
                           {"color_id", colour + 1},
                           {"jam", mine ? "Jam A" : "Jam B"}};
        }
        rows.push_back(row);
    }
    level["rows"] = rows;
    level["legend"] = legend;
    return level.dump();
}

class DuelPanelTest : public ::testing::Test {
  protected:
    std::unique_ptr<Scenario> s;
    DuelTargetPanel* panel = nullptr;

    void Build(const std::vector<std::string>& jam,
               std::vector<BotPlayer> bots = {
                   {"Mia", "face/mia", 0}, {"Leo", "face/leo", 0}, {"user", "face/me", 0}}) {
        Scenario::Options options;
        options.withProfile = true;
        // Replaces the scenario of an earlier Build along with its objects, so a panel pointer
        // kept from before is dead. The face test builds once per case and relies on this.
        s = std::make_unique<Scenario>(DuelBoard(jam), options);
        ASSERT_TRUE(s->built());
        // The characters are in place before the panel wakes, as it picks the player's face and
        // the opponent from this list.
        s->runtime().CreateObject("Menu")->AddComponent<MainMenuManager>()->listBot =
            std::move(bots);
        engine::GameObject* root = s->runtime().CreateObject("DuelPanel");
        // Inactive until its three images are attached, so the panel does not wake with null
        // pointers.
        root->SetActive(false);
        panel = root->AddComponent<DuelTargetPanel>();
        auto image = [&](const char* name) {
            return s->runtime().CreateObject(name, root)->AddComponent<engine::UIImage>();
        };
        panel->playerHead = image("PlayerHead");
        panel->aiHead = image("AiHead");
        panel->progressBar = image("Bar");
        root->SetActive(true);
        // One step lets the panel count the jam and set the bar and faces before a test reads
        // them.
        s->Step();
    }
    std::string PlayerFace() const { return panel->playerHead->sprite; }
    std::string AiFace() const { return panel->aiHead->sprite; }
};

// Registers an empty 8 x 8 picture for each mood. Only the name matters: a character with mood
// faces on record shows them, one without shows its plain picture.
void RegisterFaces(const std::string& image) {
    for (const char* mood : {"angry", "neutral", "happy", "sad"})
        engine::SpriteLibrary::Register(DuelTargetPanel::FaceOf(image, mood),
                                        [](cairo_t*, int, int) {}, {8, 8});
}

}  // namespace

TEST(DuelTargetPanel, TheBarShowsThePlayersShareOfTheJam) {
    struct Case {
        int a, b;
        float fill;
    };
    // The fill is a / (a + b): 12 and 4 give 12 / 16 = 0.75. With no jam at all that would divide
    // zero by zero, so the bar stands at the middle.
    const Case cases[] = {{12, 4, 0.75f}, {0, 0, 0.5f}, {0, 5, 0.0f},
                          {5, 0, 1.0f},   {3, 7, 0.3f}, {1, 1, 0.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DuelTargetPanel::Fill(c.a, c.b), c.fill) << c.a << " " << c.b;
}

TEST_F(DuelPanelTest, TheFacesFollowTheFill) {
    RegisterFaces("face/me");
    RegisterFaces("face/mia");
    // The opponent may be either of the two others in the list, so both need faces.
    RegisterFaces("face/leo");
    struct Case {
        const char* what;
        std::vector<std::string> jam;
        float fill;
        const char* player;
        const char* ai;
    };
    // Both limits are strict: a side is happy only above 0.7 and angry only below 0.3. The cases
    // at exactly 0.3 and 0.7 must stay neutral.
    const std::vector<Case> cases = {
        {"12 and 4: the player leads",
         {"aaaaa", "aaaaa", "aabbb", "b...."},
         0.75f,
         "happy",
         "angry"},
        {"no jam yet: half full", {".....", ".....", ".....", "....."}, 0.5f, "neutral", "neutral"},
        {"1 and 3: the opponent leads",
         {"abbb.", ".....", ".....", "....."},
         0.25f,
         "angry",
         "happy"},
        {"3 and 7: not below 0.3",
         {"aaabb", "bbbbb", ".....", "....."},
         0.3f,
         "neutral",
         "neutral"},
        {"7 and 3: not above 0.7",
         {"aaaaa", "aabbb", ".....", "....."},
         0.7f,
         "neutral",
         "neutral"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.jam);
        EXPECT_FLOAT_EQ(panel->progressBar->fillAmount, c.fill);
        EXPECT_EQ(PlayerFace(), DuelTargetPanel::FaceOf("face/me", c.player));
        // The expected face is built from the opponent the panel reports, so the check holds
        // whichever character was picked.
        EXPECT_EQ(AiFace(), DuelTargetPanel::FaceOf(panel->opponentImage(), c.ai));
    }
}

TEST_F(DuelPanelTest, TheOpponentIsAnotherCharacterThanThePlayer) {
    // With one character besides "user" the opponent is certain. These image names are not
    // registered with moods anywhere in these tests, so the plain pictures must appear.
    Build({"aaaaa", "bbbbb", ".....", "....."},
          {{"Mia", "face/plain-mia", 0}, {"user", "face/plain-me", 0}});
    EXPECT_EQ(panel->opponentName(), "Mia");
    // Characters without faces of their own show their picture.
    EXPECT_EQ(PlayerFace(), "face/plain-me");
    EXPECT_EQ(AiFace(), "face/plain-mia");
    // Back from the pause page it is the same opponent.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    EXPECT_EQ(panel->opponentName(), "Mia");
}

TEST_F(DuelPanelTest, TheDuelIsDecidedOnTheCountsOfThePanel) {
    Build({"aaaaa", "bbbbb", ".....", "....."});
    EXPECT_EQ(DuelTargetPanel::JamAcount(), 5);
    EXPECT_EQ(DuelTargetPanel::JamBcount(), 5);
    Jam::JamIt(s->SlotAt({0, 0}), "Jam A");
    // This cell held the opponent's jam, so it changes sides, while the one before was bare. The
    // player goes from 5 to 7 and the opponent from 5 to 4.
    Jam::JamIt(s->SlotAt({0, 2}), "Jam A");
    EXPECT_EQ(DuelTargetPanel::JamAcount(), 5) << "until the next count";
    // Long enough for the panel's next count; until then both counts are the ones it last took,
    // which keeps the verdict and the bar in agreement.
    s->StepSeconds(0.35f);
    EXPECT_EQ(DuelTargetPanel::JamAcount(), 7);
    EXPECT_EQ(DuelTargetPanel::JamBcount(), 4);
    // Without the panel the board's counts are read at once.
    panel->gameObject().SetActive(false);
    Jam::JamIt(s->SlotAt({1, 0}), "Jam A");
    // No step is made between the new jam and this check, so the 8 cannot come from a timed count.
    EXPECT_EQ(DuelTargetPanel::JamAcount(), 8);
}

TEST_F(DuelPanelTest, ABeatenOpponentIsSadAndTurnsAway) {
    RegisterFaces("face/me");
    RegisterFaces("face/mia");
    RegisterFaces("face/leo");
    // The player holds 5 of 20 cells, a share of 0.25, so the angry face comes from the fill
    // alone.
    Build({"aaaaa", "bbbbb", "bbbbb", "bbbbb"});
    EXPECT_EQ(PlayerFace(), DuelTargetPanel::FaceOf("face/me", "angry"));
    EXPECT_EQ(panel->aiHead->gameObject().localScale.x, 1);
    s->session().reachedTheTarget = true;
    s->StepSeconds(0.35f);
    // The share is still 0.25, so the reached target now outranks the fill in choosing the faces.
    EXPECT_EQ(PlayerFace(), DuelTargetPanel::FaceOf("face/me", "happy"));
    EXPECT_EQ(AiFace(), DuelTargetPanel::FaceOf(panel->opponentImage(), "sad"));
    // A scale of -1 mirrors the head sideways, which turns it away; the player's head keeps its 1.
    EXPECT_EQ(panel->aiHead->gameObject().localScale.x, -1);
    EXPECT_EQ(panel->playerHead->gameObject().localScale.x, 1);
    // It has stopped: the bar no longer follows the board.
    const float fill = panel->progressBar->fillAmount;
    // Turns the whole bottom row over to the player, which would lift the share from 0.25 to 10 /
    // 20 = 0.5 if the panel were still counting.
    for (int x = 0; x < 5; ++x) Jam::JamIt(s->SlotAt({x, 0}), "Jam A");
    // Twice the wait that was enough for an update above, so an unchanged bar means the panel has
    // stopped.
    s->StepSeconds(0.7f);
    EXPECT_EQ(panel->progressBar->fillAmount, fill);
}
