/*
 * Provides a banner that promotes the game's own pages and modes instead of an outside advert.
 * CreateBanner returns a view; its LoadAd builds or shows a strip on the canvas, and a later Poll
 * reports whether there was anything to promote. The strip's component then turns through what
 * Available() offers and remembers the promotion on display, which a tap passes to Follow. View,
 * strip and button refer to each other's objects through handles, so one may be destroyed before
 * another.
 */
#include "ads/HouseBanner.h"

#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/SessionLink.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "profile/Common.h"
#include "profile/ProfileAssistant.h"
#include "services/LocalizationAssistant.h"
#include "services/Pages.h"
#include "services/ProjectParameters.h"

namespace {

using engine::Color;

// Falls back to level 1 without a profile. Available and Follow both use it, so the level checked
// is found the same way as the level started.
int ReachedLevel() {
    const ProfileAssistant* profile = ProfileAssistant::main.get();
    return profile && profile->local_profile ? profile->local_profile->current_level : 1;
}
using engine::GameObject;

// The pause page asks for the banner too, but each promotion leaves the board: a tap
// there would throw the level in play away unasked.
bool LevelInPlay() {
    const SessionLink* session = SessionLink::main;
    return session && session->isPlaying;
}

// Turns the strip to the next promotion every few seconds of real time.
class HouseBannerStrip : public engine::Component {
  public:
    engine::Handle<engine::UILabel> label;
    engine::Handle<engine::UIImage> back;
    engine::Handle<engine::UIButton> button;
    // -1 equals no index, so the first promotion always counts as new and gets its text written.
    int shown = -1;
    // What a tap follows: the promotion the strip shows.
    std::optional<HouseBannerProvider::Promotion> shownPromotion;
    // The language the shown text is in: a change on the settings page says it anew.
    engine::SystemLanguage shownIn = engine::SystemLanguage::English;

  protected:
    void Update() override {
        // Out of the way while a level plays, back as soon as it is over.
        const bool show = !LevelInPlay();
        // The parts are switched off rather than the strip object, so this component stays enabled
        // and can switch them on again.
        if (back) back->SetEnabled(show);
        if (button) button->SetEnabled(show);
        if (label) label->SetEnabled(show);
        // The page on the screen is not promoted to itself: a tap there would lead nowhere.
        const std::string current = Pages::Current();
        std::vector<HouseBannerProvider::Promotion> promotions;
        for (const auto& p : HouseBannerProvider::Available())
            if (p.kind != HouseBannerProvider::Promotion::Kind::Page || p.page != current)
                promotions.push_back(p);
        // Also protects the remainder below from a division by zero.
        if (promotions.empty()) return;
        // The count of full intervals, wrapped to the list: with four promotions, 5 full intervals
        // give 5 % 4 = 1, the second one. Unscaled time keeps the strip turning while game time is
        // slowed or stopped.
        const int index =
            static_cast<int>(runtime().unscaledTime() / HouseBannerProvider::kSecondsPerPromotion) %
            static_cast<int>(promotions.size());
        const LocalizationAssistant* words = LocalizationAssistant::main.get();
        const engine::SystemLanguage language =
            words ? words->current_language : engine::SystemLanguage::English;
        const std::string& phrase = promotions[index].phrase;
        // The index alone does not tell whether the text is current, because the list changes with
        // the page. Index 1 is "banner_endless" when all four are offered, but "banner_wheel" once
        // "ChallengePanel" is open and left out.
        if ((index == shown && shownPromotion && shownPromotion->phrase == phrase &&
             language == shownIn) ||
            !label)
            return;
        shown = index;
        // Changed together with the text, so a tap follows what the player reads. It is a copy
        // because `promotions` ends with this call.
        shownPromotion = promotions[index];
        shownIn = language;
        label->text = LocalizationAssistant::Text(phrase);
    }
};

GameObject* BuildStrip(GameObject* canvas) {
    GameObject* strip = canvas->runtime().CreateObject(HouseBannerProvider::kStripName, canvas);
    auto* rt = strip->AddComponent<engine::RectTransform>();
    // Both anchors lie on the bottom edge, from the left to the right corner, so a width delta of
    // 0 means the full width of the canvas. The pivot at the bottom makes kHeight extend upwards.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {0, HouseBannerProvider::kHeight};
    rt->SetAnchoredPosition({0, 0});
    auto* back = strip->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0x2a1460, 0.92f);
    back->outlineWidth = 3;
    back->outlineColor = Color::Hex(0xffd75e, 0.9f);
    auto* button = strip->AddComponent<engine::UIButton>();
    GameObject* text = canvas->runtime().CreateObject("Text", strip);
    auto* trt = text->AddComponent<engine::RectTransform>();
    trt->StretchToParent(12);
    auto* label = text->AddComponent<engine::UILabel>();
    label->fontSize = 34;
    label->bold = true;
    label->shrinkToFit = true;
    label->color = Color::Hex(0xffe98a);
    label->alignment = engine::TextAnchor::MiddleCenter;
    auto* turn = strip->AddComponent<HouseBannerStrip>();
    turn->label = label;
    turn->back = back;
    turn->button = button;
    const engine::Handle<HouseBannerStrip> handle(turn);
    // The promotion is read at the moment of the tap, not when the button is built, and the handle
    // covers a strip that has gone.
    button->onClick.Add([handle] {
        if (handle && handle->shownPromotion) HouseBannerProvider::Follow(*handle->shownPromotion);
    });
    return strip;
}

// Owns its strip: destroying the view removes the strip from the canvas.
class HouseBannerView : public BannerView {
  public:
    ~HouseBannerView() override { Destroy(); }
    void LoadAd(const AdRequest&) override {
        // The strip is built once and reused by later loads. Without a runtime or canvas it stays
        // empty and the next LoadAd tries again.
        if (!strip_ && engine::Runtime::HasCurrent())
            if (GameObject* canvas =
                    engine::Runtime::Current().Find(HouseBannerProvider::kCanvasName))
                strip_ = BuildStrip(canvas);
        if (GameObject* s = strip_.get()) {
            s->SetActive(true);
            s->SetAsLastSibling();
        }
        // Only noted here; the result is raised from Poll, so the caller's handlers do not run
        // inside LoadAd.
        loadedPending_ = true;
    }
    void Hide() override {
        if (GameObject* s = strip_.get()) s->SetActive(false);
    }
    // May be called more than once, as the destructor calls it again: the handle is reset, and a
    // pending result is dropped.
    void Destroy() override {
        if (GameObject* s = strip_.get()) s->Destroy();
        strip_.reset();
        loadedPending_ = false;
    }
    // With nothing to promote the network has no advert to fill the banner with.
    bool HasEvents() const override { return loadedPending_; }
    void Poll() override {
        if (!loadedPending_) return;
        // Cleared before the events are raised, so a handler that calls LoadAd again does not lose
        // its new request.
        loadedPending_ = false;
        if (HouseBannerProvider::Available().empty()) {
            Hide();
            RaiseFailed();
        } else {
            RaiseLoaded();
        }
    }

  private:
    engine::Handle<GameObject> strip_;
    bool loadedPending_ = false;
};

}  // namespace

// The arguments are ignored: the strip has a fixed place and size.
std::unique_ptr<BannerView> HouseBannerProvider::CreateBanner(const std::string&, AdSize,
                                                              AdPosition) {
    return std::make_unique<HouseBannerView>();
}

// The order here is the order in which the strip turns. Only entries of the kind Page name a page.
const std::vector<HouseBannerProvider::Promotion>& HouseBannerProvider::Promotions() {
    static const std::vector<Promotion> all = {
        {"banner_challenges", Promotion::Kind::Page, "ChallengePanel"},
        {"banner_endless", Promotion::Kind::Endless, ""},
        {"banner_wheel", Promotion::Kind::Page, "SpinWheel"},
        {"banner_story", Promotion::Kind::Story, ""}};
    return all;
}

// Worked out anew on each call, and the strip asks on every update, so the checks should stay
// cheap.
std::vector<HouseBannerProvider::Promotion> HouseBannerProvider::Available() {
    std::vector<Promotion> out;
    for (const Promotion& p : Promotions()) {
        bool has = false;
        switch (p.kind) {
            case Promotion::Kind::Page:
                has = Pages::Has(p.page);
                break;
            case Promotion::Kind::Endless:
                has = Level::all->count(ProjectParameters::level_endless) > 0;
                break;
            case Promotion::Kind::Story:
                // Drops the story once the reached level does not exist: with levels 1 to 100, a
                // player at 101 is not offered it.
                has = Level::all->count(ReachedLevel()) > 0;
                break;
        }
        if (has) out.push_back(p);
    }
    return out;
}

void HouseBannerProvider::Follow(const Promotion& promotion) {
    // Tested again at the tap, since the state may have changed after the strip was last updated.
    if (Pages::InTransition() || LevelInPlay()) return;
    switch (promotion.kind) {
        case Promotion::Kind::Page:
            Pages::Show(promotion.page);
            break;
        case Promotion::Kind::Endless:
            // The mode is stored before the level starts, so that code reading it during the start
            // finds the new one.
            engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_ENDLESS);
            Level::RunLevel(ProjectParameters::level_endless);
            break;
        case Promotion::Kind::Story:
            engine::SettingsStore::Current().SetInt(Common::KEYMODEGAME, Common::MODE_STORY);
            Level::LoadLevel(ReachedLevel());
            break;
    }
}
