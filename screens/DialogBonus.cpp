#include "screens/DialogBonus.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "profile/ItemCounter.h"
#include "screens/MainMenuManager.h"
#include "services/AudioAssistant.h"

namespace {

constexpr const char* kShow = "SWButtonShow";
constexpr const char* kHide = "SWButtonHide";

engine::Animation* ClipsOf(const engine::Handle<engine::UILabel>& label) {
    return label ? label->gameObject().GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

void DialogBonus::setValue(const Bonus& gift) {
    gift_ = gift;
    hasGift_ = true;
    // The first item shows with the dialog, so the first tap is for it.
    if (gameObject().activeInHierarchy()) routine_ = StartRoutine(ShowRoutine());
}

void DialogBonus::Start() {
    DialogAnswers::Start();
    if (hasGift_ && !routine_.IsRunning() && shown_ < 0) routine_ = StartRoutine(ShowRoutine());
}

const std::string& DialogBonus::PictureOf(const std::string& itemKey) const {
    if (itemKey == "spoon") return hammer;
    if (itemKey == "finger") return finger;
    if (itemKey == "xbomb") return xbomb;
    if (itemKey == "rocket") return rocket;
    if (itemKey == "xrocket") return xrocket;
    if (itemKey == "seed") return coin;
    return bonus;
}

void DialogBonus::onConfirmPostYes() {
    if (!isWaitConfirmPost || shown_ < 0) return;
    isWaitConfirmPost = false;
    MainMenuManager::TouchMagic(gameObject().position());
}

engine::Routine DialogBonus::ShowRoutine() {
    // Dialogs stand over paused pages: every wait is in real time.
    const size_t count = std::min(gift_.itemid.size(), gift_.number.size());
    for (size_t i = 0; i < count; ++i) {
        shown_ = static_cast<int>(i);
        AudioAssistant::Shot("Tada");
        isWaitConfirmPost = true;
        if (take) take->interactable = true;
        if (image) image->sprite = PictureOf(gift_.itemid[i]);
        if (title) title->text = "x" + std::to_string(gift_.number[i]);
        engine::Animation* clips = ClipsOf(title);
        if (clips) clips->Play(kShow);
        // The tap, held for a moment, so one press does not skip two items.
        float calm = 0;
        while (calm <= kTapSettle) {
            co_await engine::NextFrame();
            calm = CanIWait() ? calm + engine::Time::unscaledDeltaTime() : 0;
        }
        // Taken: the button rests until the next item, so the card taken does not read
        // as one more to take.
        if (take) take->interactable = false;
        if ((clips = ClipsOf(title))) clips->Play(kHide);
        co_await engine::RealSeconds(0.3f);
        if (title) title->text.clear();
        if (i + 1 == count) break;
        co_await engine::RealSeconds(0.8f);
        if ((clips = ClipsOf(title))) clips->Stop();
        ItemCounter::RefreshAll();
    }
    // The last item taken, the card closes at once: the player has nothing left to see.
    shown_ = -1;
    ItemCounter::RefreshAll();
    if (effect) effect->SetActive(false);
    DialogAnswers::onConfirmPostYes();
}
