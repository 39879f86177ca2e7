#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Chip.h"
#include "engine/ui/UILabel.h"
#include "screens/ComboFeedback.h"
#include "screens/HSBColor.h"
#include "services/AudioAssistant.h"
#include "services/ProjectParameters.h"
#include "tests/screens/HudFixture.h"

using namespace engine;
using hudtest::HudFixture;

namespace {

struct ComboFixture : HudFixture {
    ComboFeedback* praise = nullptr;
    UILabel* text = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        auto* parameters = runtime->CreateObject("Parameters")->AddComponent<ProjectParameters>();
        parameters->feedbacks = {{"combo_sweet", "Sweet"}, {"combo_good", "Good"}};
        GameObject* obj = Make("Combo");
        text = runtime->CreateObject("Text", obj)->AddComponent<UILabel>();
        praise = obj->AddComponent<ComboFeedback>();
        session->isPlaying = true;  // no chip is busy: the board is calm
        obj->SetActive(true);
        AudioAssistant::TakeShots();
    }
    void TearDown() override {
        session->isPlaying = false;
        HudFixture::TearDown();
    }
    // A swap that stands, then `matches` passes of the match routine 0.2 s apart while
    // chips fall, then a board at rest.
    void Cascade(int matches) {
        ++session->swapEvent;
        Chip::busyList->emplace_back();  // a chip on its way
        Frames(2);
        for (int i = 0; i < matches; ++i) {
            ++session->matchCount;
            Frames(12);
        }
        Chip::busyList->clear();
    }
};

TEST_F(ComboFixture, TheLineIsHiddenUntilACascadeEarnsIt) {
    EXPECT_FALSE(text->gameObject().activeSelf());
}

struct ComboCase {
    int matches;  // in the cascade, the swap's own match first
    int combo;
    bool praised;
};

class Combo : public ComboFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(Combo, ThreeMatchesInOneCascadeArePraised) {
    const ComboCase& c = GetParam();
    Cascade(c.matches);
    EXPECT_EQ(praise->combo, c.combo);
    Frames(40);  // the board has been calm for more than half a second
    EXPECT_EQ(text->gameObject().activeSelf(), c.praised);
    const std::vector<std::string> sounds = AudioAssistant::TakeShots();
    if (c.praised) {
        EXPECT_TRUE(text->text == "Sweet!" || text->text == "Good!") << text->text;
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0] + "!", text->text) << "the line's own sound";
        Frames(90);
        EXPECT_FALSE(text->gameObject().activeSelf()) << "and it goes again";
    } else {
        EXPECT_TRUE(sounds.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cascades, Combo,
                         ::testing::Values(ComboCase{1, 2, false}, ComboCase{2, 3, false},
                                           ComboCase{3, 4, true}, ComboCase{5, 6, true}));

TEST_F(ComboFixture, APauseInTheCascadeEndsIt) {
    ++session->swapEvent;
    Frames(2);
    ++session->matchCount;
    Frames(40);  // calm for more than half a second: the cascade is over
    session->matchCount += 2;
    Frames(40);
    EXPECT_FALSE(text->gameObject().activeSelf()) << "two matches after the end are no combo";
    EXPECT_TRUE(AudioAssistant::TakeShots().empty());
}

}  // namespace

// A longer cascade reads hotter: from gold at the first praised combo round the hues
// (the short way, through orange and red) to pink, and no further.
TEST_F(ComboFixture, ALongerCascadeReadsHotter) {
    praise->mildColor = Color::Hex(0xffd84a);
    praise->hotColor = Color::Hex(0xff4fc0);
    const auto hue = [&](int combo) { return HSBColor(praise->ColorFor(combo)).h; };
    EXPECT_NEAR(hue(ComboFeedback::kPraiseFrom), HSBColor(praise->mildColor).h, 1e-3);
    EXPECT_NEAR(hue(ComboFeedback::kHottestCombo), HSBColor(praise->hotColor).h, 1e-3);
    EXPECT_NEAR(hue(ComboFeedback::kHottestCombo + 5), HSBColor(praise->hotColor).h, 1e-3);
    // Halfway it is red-orange: between gold (about 0.14) and red (0), not green or blue.
    const float middle = hue((ComboFeedback::kPraiseFrom + ComboFeedback::kHottestCombo) / 2);
    EXPECT_TRUE(middle < 0.14f || middle > 0.9f) << middle;

    Cascade(7);
    Frames(40);
    ASSERT_TRUE(text->gameObject().activeSelf());
    EXPECT_NEAR(HSBColor(text->color).h, hue(praise->combo), 1e-3)
        << "the shown line takes its colour";
}
