// "AdsDialog": every promoted app of the feed as a row to tap, each opening the app's
// store page. The main menu's "More" tile opens it; the banner gives way while it
// shows and comes back with the back key or the close button.
#include "ads/AppTiles.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "screens/BackKeys.h"

using engine::Color;
using engine::GameObject;

namespace {

// The card's layout depends on this count: rows step 128 apart (112 high plus a gap of 16), so
// five centres run from -150 to -662 below the body's top. Another row needs another 128 of height
// above the Close button.
constexpr int kRows = 5;
constexpr float kRowWidth = 520, kRowHeight = 112, kIcon = 84;

// Builds one row with an empty picture and an empty caption and returns it hidden;
// BuildAdsDialogPage hands it to AdsDialogList.
GameObject* Row(GameObject* body, int index) {
    GameObject* row = UiStyle::Box(body, "AdsApp" + std::to_string(index), {kRowWidth, kRowHeight});
    // Anchored to the body's top with a centred pivot, so y is the middle of the row: -150 for
    // index 0, -278 for index 1.
    UiStyle::Place(*row, {0.5f, 1}, {0, -150 - index * (kRowHeight + 16)}, {kRowWidth, kRowHeight},
                   {0.5f, 0.5f});
    auto* back = row->AddComponent<engine::UIImage>();
    back->color = Color::White();
    back->cornerRadius = 22;
    back->outlineWidth = 3;
    back->outlineColor = UiColor::CreamShade;
    row->AddComponent<engine::UIButton>();
    auto* image = UiStyle::Image(row, "Image", "", {kIcon, kIcon});
    // The picture and the "ad" mark take no presses, so a tap on either lands on the row's own
    // button.
    image->raycastTarget = false;
    image->preserveAspect = true;
    // An image without a sprite draws as a filled box, as the row's back does, so the picture
    // stays clear while it has none.
    image->color = Color::Clear();
    UiStyle::Place(image->gameObject(), {0, 0.5f}, {16 + kIcon / 2, 0}, {kIcon, kIcon},
                   {0.5f, 0.5f});
    // The caption starts at 124 and is 316 wide (520 - 84 - 120), ending at 440; the "ad" mark
    // begins at 454, so a long name shrinks instead of running under it.
    auto* caption = UiStyle::Text(row, "Text", "", TextStyle::Heading,
                                  {kRowWidth - kIcon - 120, kRowHeight - 20});
    caption->color = UiColor::Ink;
    caption->fontSize = 34;
    caption->shrinkToFit = true;
    caption->alignment = engine::TextAnchor::MiddleLeft;
    UiStyle::Place(caption->gameObject(), {0, 0.5f}, {kIcon + 40, 0},
                   {kRowWidth - kIcon - 120, kRowHeight - 20}, {0, 0.5f});
    auto* ad = UiStyle::Image(row, "ad", "", {46, 26});
    ad->color = Color::Hex(0xffd75e);
    ad->cornerRadius = 8;
    ad->raycastTarget = false;
    UiStyle::Place(ad->gameObject(), {1, 0.5f}, {-20, 0}, {46, 26}, {1, 0.5f});
    auto* adText = UiStyle::Text(&ad->gameObject(), "Label", "AD", TextStyle::Body, {46, 26});
    adText->fontSize = 18;
    adText->bold = true;
    adText->color = Color::Hex(0x2a1460);
    UiStyle::Stretch(adText->gameObject());
    // Hidden from the start, so a row with nothing to show leaves no blank card.
    row->SetActive(false);
    return row;
}

}  // namespace

void BuildAdsDialogPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("AdsDialog", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 940}, "-");
    PageKit::Phrase(PageKit::Title(card), "ads_title");
    GameObject* body = card->FindChild("Body");
    auto* list = panel->AddComponent<AdsDialogList>();
    // Handed over from the top down: rows[0] is the uppermost.
    for (int i = 0; i < kRows; ++i) list->rows.emplace_back(Row(body, i));

    auto* done = UiStyle::Button(body, "Close", "", ButtonStyle::Green, {380, 110}, Icon::Check);
    UiStyle::Place(done->gameObject(), {0.5f, 0}, {0, 80}, {380, 110}, {0.5f, 0.5f});
    PageKit::Phrase(PageKit::Caption(done), "button_done");
    // As the back key does: the page before, and the banner again.
    PageKit::OnClick(
        done, [] { ApplyBackStep(AndroidBackButton::StepFor("AdsDialog"), nullptr, nullptr); });

    // Both panels belong to the page, so the main menu stays up behind the popup.
    kit.AddPage("AdsDialog", {"MainMenu", "AdsDialog"});
}
