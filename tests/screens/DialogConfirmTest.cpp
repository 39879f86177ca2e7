/*
 * Opens confirm dialogs, the buy dialog and toasts over real menu pages, presses their buttons on
 * screen and checks what they answer and that they leave the scene. A typical test opens a dialog
 * by its factory, steps some frames so that it can be pressed, presses, then waits a little longer
 * than kCloseSeconds before it looks for the removal. Answers are gathered in the fixture's yes
 * and no counters or in CountingListener. Objects expected to vanish are held by Handle, which
 * turns empty on removal, where a plain pointer would dangle. Common::isShowingDialogConfirm is
 * shared by the dialogs: it stays set until the last of them has gone, and toasts leave it alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelPages.h"
#include "engine/Animation.h"
#include "engine/AppOptions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "profile/Common.h"
#include "profile/ProfileAssistant.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/DialogConfirm.h"
#include "screens/LevelPageLink.h"
#include "screens/Toast.h"
#include "screens/UIAssistant.h"
#include "tests/support/MenuPages.h"

using namespace engine;

namespace {

// Counts the answers a dialog hands to its listener.
class CountingListener : public Component, public DialogConfirmListener {
  public:
    int ok = 0;
    int no = 0;
    void onOk() override { ++ok; }
    void OnNo() override { ++no; }
};

// The game's pages and dialogs on a 720 x 1280 screen, over a record in memory.
struct DialogFixture : game_test::MenuPages {
    int yes = 0;
    int no = 0;

    void SetUp() override { BuildPages(true); }

    // The added half rounds to the nearest frame. A quotient that float error leaves at 5.9999
    // gives 6 frames; a bare cast would give 5 and end the wait a frame early.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // The action captures this fixture, so it may only run while the test is alive. Each action
    // returned raises the same counter, so yes sums the answers of all dialogs opened in a test.
    DialogAnswers::Action CountYes() {
        return [this] { ++yes; };
    }
    DialogAnswers::Action CountNo() {
        return [this] { ++no; };
    }
    // A press and release at the centre of a dialog's button, as a player's hand does.
    void Press(GameObject* dialog, const std::string& button) {
        // Dialogs keep their buttons under "Card/Body"; the toast keeps its own under "BG", which
        // is tried second. One helper thus serves both.
        GameObject* o = dialog->FindDescendant("Card/Body/" + button);
        if (!o) o = dialog->FindDescendant("BG/" + button);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // failure already recorded.
        ASSERT_NE(o, nullptr) << button;
        ASSERT_TRUE(o->activeInHierarchy()) << button;
        PressAt(*o);
    }
    static std::string Title(GameObject* dialog) {
        GameObject* t = dialog->FindDescendant("Card/Body/Title");
        // A dialog without a title object yields a marker text, so the comparison fails with a
        // readable message instead of following a null pointer.
        return t ? t->GetComponent<UILabel>()->text : "<no title>";
    }
};

// Which factory makes the dialog, which button the player presses, and what answers.
struct AnswerCase {
    const char* name;
    // Receives both the fixture, for its counting actions, and a listener; a row uses one and
    // ignores the other.
    std::function<DialogAnswers*(DialogFixture&, CountingListener*)> open;
    const char* button;
    // The expected totals after two presses. The row ending in 0, 0, 1, 0 wants one onOk on the
    // listener and no action run.
    int yes, no, listenerOk, listenerNo;
};

TEST_F(DialogFixture, EachFactoryAnswersThroughItsActionsOrItsListenerOnce) {
    const std::vector<AnswerCase> cases = {
        {"show text, yes",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::show("Sure?", f.CountYes(), f.CountNo());
         },
         "Yes", 1, 0, 0, 0},
        {"show text, no",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::show("Sure?", f.CountYes(), f.CountNo());
         },
         "No", 0, 1, 0, 0},
        {"show key with a listener, yes",
         [](DialogFixture&, CountingListener* l) { return DialogConfirm::show("button_yes", l); },
         "Yes", 0, 0, 1, 0},
        {"show key with a listener, no",
         [](DialogFixture&, CountingListener* l) { return DialogConfirm::show("button_yes", l); },
         "No", 0, 0, 0, 1},
        {"big text, no",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::showBig("Long question", f.CountYes(), f.CountNo());
         },
         "No", 0, 1, 0, 0},
        {"key, yes",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::showKey("button_no", f.CountYes(), f.CountNo());
         },
         "Yes", 1, 0, 0, 0},
        {"big key, yes",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::showBigKey("button_no", f.CountYes(), f.CountNo());
         },
         "Yes", 1, 0, 0, 0},
        {"alert, its one button",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::showAlert("button_ok", f.CountYes());
         },
         "Yes", 1, 0, 0, 0},
        {"buy, yes",
         [](DialogFixture& f, CountingListener*) {
             return DialogConfirm::showDialogBuy("\"Hammer\"", "50", f.CountYes());
         },
         "Yes", 1, 0, 0, 0},
        {"buy, no",
         [](DialogFixture& f, CountingListener*) {
             // Only a yes action is passed here, so pressing "No" has nobody to tell and all four
             // counts stay at zero.
             return DialogConfirm::showDialogBuy("\"Hammer\"", "50", f.CountYes());
         },
         "No", 0, 0, 0, 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These counters belong to the fixture and would carry over from the previous row. The
        // listener needs no reset, as each row makes a new one.
        yes = no = 0;
        auto* listener = runtime.CreateObject("Listener")->AddComponent<CountingListener>();
        // The listener exists even in rows that do not pass it on, so its two counts are checked
        // in every row.
        DialogAnswers* dialog = c.open(*this, listener);
        ASSERT_NE(dialog, nullptr);
        // Taken while the dialog is alive; after the close only the handle can be asked whether
        // the object still exists.
        const Handle<GameObject> object(&dialog->gameObject());
        EXPECT_EQ(object->parent(), root) << "made under the scene object \"UI\"";
        Frames(30);
        EXPECT_TRUE(Common::isShowingDialogConfirm);
        Press(object.get(), c.button);
        // Press also asserts that the button is still active, so the closing dialog has to stay in
        // the scene for this press and yet ignore it.
        Press(object.get(), c.button);  // a second press while it closes
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(listener->ok, c.listenerOk);
        EXPECT_EQ(listener->no, c.listenerNo);
        // The margin of a tenth of a second keeps the check clear of the exact frame on which the
        // removal falls.
        Seconds(DialogAnswers::kCloseSeconds + 0.1f);
        EXPECT_FALSE(object) << "removed once its hide has played";
        EXPECT_FALSE(Common::isShowingDialogConfirm);
        listener->gameObject().Destroy();
    }
}

TEST_F(DialogFixture, AnAlertHasNoNoAndItsYesWithoutAnActionOnlyCloses) {
    // The null action must be accepted: pressing "Yes" then has nothing to call and still has to
    // close the alert.
    DialogConfirmControl* alert = DialogConfirm::showAlert("button_ok", nullptr);
    ASSERT_NE(alert, nullptr);
    const Handle<GameObject> object(&alert->gameObject());
    Frames(30);
    EXPECT_EQ(object->FindDescendant("Card/Body/No"), nullptr);
    EXPECT_EQ(Title(object.get()), "OK") << "the phrase of its key";
    Press(object.get(), "Yes");
    Seconds(DialogAnswers::kCloseSeconds + 0.1f);
    EXPECT_FALSE(object);
}

TEST_F(DialogFixture, AListenerRemovedBeforeTheAnswerIsNotTold) {
    auto* listener = runtime.CreateObject("Listener")->AddComponent<CountingListener>();
    DialogConfirmControl* dialog = DialogConfirm::show("button_yes", listener);
    const Handle<GameObject> object(&dialog->gameObject());
    // Destroyed before the frames below, so the listener is already gone when the button is
    // pressed. The dialog must notice this by itself, as nobody tells it.
    listener->gameObject().Destroy();
    Frames(30);
    Press(object.get(), "Yes");  // would touch a removed component
    Seconds(DialogAnswers::kCloseSeconds + 0.1f);
    EXPECT_FALSE(object);
}

TEST_F(DialogFixture, StackedDialogsHoldTheFlagUntilTheLastOneIsGone) {
    // Both actions are null, so the answer given to this dialog further down only closes it and
    // cannot disturb the count of yes.
    const Handle<GameObject> first(&DialogConfirm::show("first", nullptr, nullptr)->gameObject());
    Frames(20);
    const Handle<GameObject> second(
        &DialogConfirm::showAlert("button_ok", CountYes())->gameObject());
    Frames(20);
    EXPECT_GT(second->GetSiblingIndex(), first->GetSiblingIndex()) << "the newer lies on top";
    // Answered by a direct call, because the newer dialog lies on top of this one and a press on
    // the screen is meant for the topmost.
    first->GetComponent<DialogAnswers>()->onConfirmPostNo();
    Seconds(DialogAnswers::kCloseSeconds + 0.1f);
    ASSERT_FALSE(first);
    // A dialog that simply cleared the flag on closing would fail here: with two open, the first
    // to go must leave it set for the other.
    EXPECT_TRUE(Common::isShowingDialogConfirm) << "the alert is still open";
    Press(second.get(), "Yes");
    Seconds(DialogAnswers::kCloseSeconds + 0.1f);
    EXPECT_FALSE(second);
    EXPECT_FALSE(Common::isShowingDialogConfirm);
    EXPECT_EQ(yes, 1);
}

TEST_F(DialogFixture, TheBackKeyWaitsWhileADialogIsOpenAndWorksOnceItIsGone) {
    ASSERT_EQ(ui->GetCurrentPage(), "MainMenu");
    DialogConfirmControl* dialog = DialogConfirm::show("Sure?", CountYes(), CountNo());
    const Handle<GameObject> object(&dialog->gameObject());
    Frames(30);
    PressBack();
    Seconds(0.5f);
    EXPECT_EQ(ui->GetCurrentPage(), "MainMenu") << "the back key did something";
    EXPECT_TRUE(object) << "nor does it answer the dialog";
    // The sum is zero only if neither action ran, so one check covers both answers.
    EXPECT_EQ(yes + no, 0);

    Press(object.get(), "No");
    Seconds(DialogAnswers::kCloseSeconds + 0.1f);
    ASSERT_FALSE(object);
    // Sent only after the dialog is confirmed gone; while it is still closing, the flag that holds
    // the back key may be set.
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Exit") << "the main menu's back key asks to leave";
}

TEST_F(DialogFixture, TheBuyDialogSaysWhatForHowMuchAndTheCoinsThePlayerHas) {
    // The item "seed" is what the dialog counts as coins: 120 stored here becomes "You have 120
    // coins." in the title.
    profile->local_profile->SetItem("seed", 120);
    DialogBuy* buy = DialogConfirm::showDialogBuy("\"Hammer\"", "50", CountYes());
    ASSERT_NE(buy, nullptr);
    Frames(30);
    EXPECT_EQ(Title(&buy->gameObject()), "Buy \"Hammer\" for 50 coins?\nYou have 120 coins.");
    // The price also stands alone in a label of its own, without the words around it.
    EXPECT_EQ(buy->price->text, "50");
}

TEST_F(DialogFixture, AMissingResourceShowsNothing) {
    EXPECT_EQ(DialogConfirm::Create("NoSuchDialog"), nullptr);
    // The null result alone would not show an empty object left behind, so the scene root's
    // children are searched for the name too.
    for (int i = 0; i < root->childCount(); ++i) EXPECT_NE(root->GetChild(i)->name, "NoSuchDialog");
}

// --- toasts

// Counts a toast's hides from beside it: the clip "HidePopup" restarted is a second hide.
class HideCounter : public Component {
  public:
    int hides = 0;
    // A handle, since the counter sits on another object and outlives the toast; once the toast is
    // removed the clip reads as "" and no hide is counted.
    Handle<Animation> anim;
    std::string last;

  protected:
    void LateUpdate() override {
        const std::string now = anim ? anim->playingClip() : "";
        const float t = anim ? anim->time() : 0;
        // A hide starts when the clip changes to "HidePopup", or when its time runs backwards
        // within that clip. Going from 0.30 to 0.02 is a restart and counts again, while 0.30 to
        // 0.32 is the same hide playing on.
        if (now == "HidePopup" && (last != "HidePopup" || t < lastTime_)) ++hides;
        last = now;
        // Stored after the comparison; updated earlier, the time would be compared with itself and
        // a restart would go unseen.
        lastTime_ = t;
    }

  private:
    float lastTime_ = 0;
};

struct ToastCase {
    const char* name;
    std::string text;
    std::string key;
    std::string shown;
};

TEST_F(DialogFixture, AToastShowsItsPhraseOrItsTextOrSaysThereIsNothingToShow) {
    const std::vector<ToastCase> cases = {
        {"text", "+40 coins", "", "+40 coins"},
        {"key wins over text", "ignored", "button_buy", "Buy"},
        {"neither", "", "", "nothing to show"},
    };
    for (const ToastCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToastControl* toast = Toast::show(c.text, 2);
        ASSERT_NE(toast, nullptr);
        // Set before the frames are stepped, so the label is read with both text and key in place.
        // An empty key leaves the text in force, as in the first row.
        toast->setKey(c.key);
        Frames(2);
        EXPECT_EQ(toast->gameObject().FindDescendant("BG/Text")->GetComponent<UILabel>()->text,
                  c.shown);
        EXPECT_FALSE(Common::isShowingDialogConfirm) << "a toast does not hold the back keys";
        toast->gameObject().Destroy();
        // One frame lets the removal finish before the next row opens its own toast.
        Frames(1);
    }
}

TEST_F(DialogFixture, AToastClosesByItselfAfterItsTimeOrEarlyByItsButtonAndHidesOnce) {
    // Left alone: on screen for its time, then hidden and removed a second later.
    {
        ToastControl* toast = Toast::show("hello", 1.5f);
        const Handle<GameObject> object(&toast->gameObject());
        // Placed on an object of its own so that its count can still be read after the toast has
        // been removed.
        auto* counter = runtime.CreateObject("Counter")->AddComponent<HideCounter>();
        counter->anim = object->GetComponent<Animation>();
        Seconds(1.4f);
        EXPECT_EQ(counter->hides, 0);
        // Now 1.6 seconds in, just past the 1.5 the toast was given: the hide has begun, but the
        // object must remain for its fade.
        Seconds(0.2f);
        EXPECT_EQ(counter->hides, 1);
        EXPECT_TRUE(object);
        // At 2.6 seconds the second that follows the hide at 1.5 is over.
        Seconds(1.0f);
        EXPECT_FALSE(object);
    }
    // Closed by its button just before its time is up: one hide, not a second at the time.
    {
        ToastControl* toast = Toast::show("hello", 1.0f);
        const Handle<GameObject> object(&toast->gameObject());
        auto* counter = runtime.CreateObject("Counter")->AddComponent<HideCounter>();
        counter->anim = object->GetComponent<Animation>();
        Seconds(0.8f);
        Press(object.get(), "Close");
        EXPECT_TRUE(toast->isClosed);
        // The clock stands at 1.3 seconds. The toast's own end at 1.0 has passed since the button
        // closed it at 0.8, and must not start the hide again.
        Seconds(0.5f);  // past its time, still fading out
        ASSERT_TRUE(object);
        EXPECT_EQ(counter->hides, 1);
        toast->onClose();  // pressed again while it goes
        // This ends 1.1 seconds after the first close but only 0.6 after the second call. If that
        // call restarted the wait, the toast would still be here.
        Seconds(0.6f);
        EXPECT_FALSE(object) << "removed a second after the first close";
        EXPECT_EQ(counter->hides, 1);
    }
}

}  // namespace
