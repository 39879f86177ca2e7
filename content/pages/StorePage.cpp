// "Store": every item the player can buy with coins, one tile each with its icon, its
// name and what it does, how many the player has and its price; the coins at the top
// and a plain word that no real money is involved. "NotEnoughCoin" says how coins are
// earned when a purchase is short of them.
#include <string>

#include "ads/HouseBanner.h"
#include "content/BoosterArt.h"
#include "content/PageKit.h"
#include "content/StoreCatalogue.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIScrollView.h"
#include "profile/ItemCounter.h"
#include "screens/BackKeys.h"
#include "screens/CPanel.h"
#include "screens/FreeCoin.h"
#include "screens/MosaicStoreAssistant.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kTile{318, 250};

// A tile: the whole tile is the purchase button.
void Tile(GameObject* grid, const content::StoreOffer& offer) {
    GameObject* tile = UiStyle::Box(grid, "StoreItem_" + offer.id, kTile);
    auto* back = tile->AddComponent<engine::UIImage>();
    back->color = UiColor::Cream;
    back->cornerRadius = 28;
    back->outlineWidth = 4;
    back->outlineColor = UiColor::CardEdge;
    auto* button = tile->AddComponent<engine::UIButton>();
    button->pressScale = 0.96f;
    auto* purchaser = tile->AddComponent<MosaicStorePurchaser>();
    purchaser->purchaseButton = button;
    purchaser->goodId = offer.id;
    purchaser->seedsCount = offer.price;
    purchaser->goodCount = offer.amount;

    auto* icon = UiStyle::Image(tile, "Icon", content::ItemIcon(offer.id), {104, 104});
    icon->raycastTarget = false;
    UiStyle::Place(icon->gameObject(), {0, 1}, {66, -66}, {104, 104}, {0.5f, 0.5f});
    // How many the player has, on a badge at the icon's corner.
    auto* badge = UiStyle::Image(tile, "Owned", "", {56, 40});
    badge->color = Color::Hex(0x5a2aa0);
    badge->cornerRadius = 20;
    badge->raycastTarget = false;
    UiStyle::Place(badge->gameObject(), {0, 1}, {108, -104}, {56, 40}, {0.5f, 0.5f});
    auto* owned = UiStyle::Text(&badge->gameObject(), "Count", "0", TextStyle::Caption, {50, 34});
    owned->color = Color::White();
    UiStyle::Stretch(owned->gameObject());
    owned->gameObject().AddComponent<ItemCounter>()->itemID = offer.id;

    auto* name = UiStyle::Text(tile, "Name", "", TextStyle::Caption, {180, 70});
    name->color = UiColor::Ink;
    name->fontSize = 28;
    name->wrap = true;
    name->alignment = engine::TextAnchor::MiddleLeft;
    UiStyle::Place(name->gameObject(), {0, 1}, {128, -62}, {180, 84}, {0, 0.5f});
    PageKit::Phrase(name, "item_" + offer.id + "_name");
    auto* description = UiStyle::Text(tile, "Description", "", TextStyle::Body, {290, 60});
    description->color = UiColor::InkSoft;
    description->fontSize = 21;
    description->minFontSize = 12;
    // Between the badge and the price: a long text shrinks in its box instead of running
    // onto the price, which a small window's pixel sizes made it do.
    UiStyle::Place(description->gameObject(), {0.5f, 1}, {0, -154}, {290, 60}, {0.5f, 0.5f});
    PageKit::Phrase(description, "item_" + offer.id + "_description");

    auto* pill =
        UiStyle::Image(tile, "Price", UiStyle::ButtonSprite(ButtonStyle::Green), {180, 56});
    pill->raycastTarget = false;
    UiStyle::Place(pill->gameObject(), {0.5f, 0}, {0, 34}, {180, 56}, {0.5f, 0.5f});
    auto* coin =
        UiStyle::Image(&pill->gameObject(), "Coin", UiStyle::IconSprite(Icon::Coin), {44, 44});
    coin->raycastTarget = false;
    UiStyle::Place(coin->gameObject(), {0, 0.5f}, {34, 2}, {44, 44}, {0.5f, 0.5f});
    auto* price = UiStyle::Text(&pill->gameObject(), "Value", "", TextStyle::OnButton, {100, 46});
    price->fontSize = 34;
    UiStyle::Place(price->gameObject(), {0, 0.5f}, {110, 2}, {100, 46}, {0.5f, 0.5f});
    purchaser->price = price;
}

}  // namespace

void BuildStorePage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Store", PanelMotion::Fade);
    UiStyle::Sky(panel);
    // The catalogue lives with the page manager, so any part can name an item.
    auto* store = kit.root().AddComponent<MosaicStoreAssistant>();
    store->items = content::StoreCatalogue();
    content::RegisterBoosterArt();

    // Between the buttons on the left and the coins on the right: a long word shrinks.
    auto* title = UiStyle::Text(panel, "Title", "", TextStyle::Title, {270, 90});
    UiStyle::Place(title->gameObject(), {0.5f, 1}, {0, -80}, {270, 90}, {0.5f, 0.5f});
    PageKit::Phrase(title, "store_title");

    auto* close = UiStyle::RoundButton(panel, "Close", Icon::Close, ButtonStyle::Red, 96);
    UiStyle::Place(close->gameObject(), {0, 1}, {76, -80}, {96, 100}, {0.5f, 0.5f});
    PageKit::OnClick(close, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });
    // Coins for a video, while one is ready.
    auto* video = UiStyle::RoundButton(panel, "FreeCoin", Icon::Play, ButtonStyle::Orange, 84);
    UiStyle::Place(video->gameObject(), {0, 1}, {178, -80}, {84, 88}, {0.5f, 0.5f});
    PageKit::OnClick(video, [] {
        if (FreeCoin* offer = FreeCoin::main.get()) offer->onCLick();
    });
    video->gameObject().SetActive(false);
    if (FreeCoin* offer = FreeCoin::main.get()) offer->itemStoreFreeCoin = &video->gameObject();

    auto* pod = UiStyle::Image(panel, "Coins", "", {190, 80});
    pod->color = Color::Hex(0x160c36, 0.6f);
    pod->cornerRadius = 40;
    pod->outlineWidth = 3;
    pod->outlineColor = Color::Hex(0xffc928, 0.6f);
    pod->raycastTarget = false;
    UiStyle::Place(pod->gameObject(), {1, 1}, {-120, -80}, {190, 80}, {0.5f, 0.5f});
    auto* coin =
        UiStyle::Image(&pod->gameObject(), "Icon", UiStyle::IconSprite(Icon::Coin), {64, 64});
    coin->raycastTarget = false;
    UiStyle::Place(coin->gameObject(), {0, 0.5f}, {40, 0}, {64, 64}, {0.5f, 0.5f});
    auto* coins = UiStyle::Text(&pod->gameObject(), "Count", "0", TextStyle::HudNumber, {110, 60});
    coins->fontSize = 38;
    UiStyle::Place(coins->gameObject(), {0, 0.5f}, {128, 0}, {110, 60}, {0.5f, 0.5f});
    coins->gameObject().AddComponent<ItemCounter>()->itemID = "seed";

    // Said plainly: nothing here costs money.
    auto* note = UiStyle::Text(panel, "Note", "", TextStyle::Caption, {640, 64});
    note->color = Color::Hex(0xfff4d6);
    note->wrap = true;
    note->bold = false;
    note->fontSize = 24;
    UiStyle::Place(note->gameObject(), {0.5f, 1}, {0, -164}, {640, 64}, {0.5f, 0.5f});
    PageKit::Phrase(note, "store_note");

    // The tiles end above the menus' banner, so the last row's prices can be reached.
    constexpr float kBottom = HouseBannerProvider::kHeight + 12, kHeight = 1080 - kBottom;
    engine::UIScrollList* list = UiStyle::List(panel, "Items", {690, kHeight});
    list->columns = 2;
    list->spacing = 14;
    list->padding = 14;
    UiStyle::Place(list->gameObject(), {0.5f, 0}, {0, kBottom}, {690, kHeight}, {0.5f, 0});
    GameObject* grid = &list->content->gameObject();
    for (const content::StoreOffer& offer : content::StoreOffers()) Tile(grid, offer);

    auto& page = kit.AddPage("Store", {"Store"});
    // The level behind waits while the player shops.
    page.setTimeScale = true;
    page.timeScale = 0;
}

void BuildNotEnoughCoinPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("NotEnoughCoin", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {580, 700}, "-");
    PageKit::Phrase(PageKit::Title(card), "notenoughcoin_title");
    GameObject* body = card->FindChild("Body");
    auto* coin = UiStyle::Image(body, "Coin", content::ItemIcon("seed"), {110, 110});
    coin->raycastTarget = false;
    UiStyle::Place(coin->gameObject(), {0.5f, 1}, {0, -130}, {110, 110}, {0.5f, 0.5f});
    auto* text = UiStyle::Text(body, "Text", "", TextStyle::Body, {480, 150});
    text->color = UiColor::Ink;
    text->fontSize = 30;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, -262}, {480, 150}, {0.5f, 0.5f});
    PageKit::Phrase(text, "notenoughcoin_text");
    auto* ok = UiStyle::Button(body, "OK", "", ButtonStyle::Green, {260, 110}, Icon::Check);
    PageKit::Phrase(PageKit::Caption(ok), "button_ok");
    UiStyle::Place(ok->gameObject(), {0.5f, 0}, {0, 70}, {260, 110}, {0.5f, 0.5f});
    ok->gameObject().AddComponent<QuitButton>();
    PageKit::OnClick(ok, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });
    auto* video =
        UiStyle::Button(body, "FreeCoin", "", ButtonStyle::Orange, {400, 104}, Icon::Play);
    PageKit::Phrase(PageKit::Caption(video), "freecoin_watch");
    UiStyle::Place(video->gameObject(), {0.5f, 0}, {0, 190}, {400, 104}, {0.5f, 0.5f});
    PageKit::OnClick(video, [] {
        if (FreeCoin* offer = FreeCoin::main.get()) offer->onCLick();
    });
    video->gameObject().SetActive(false);
    if (FreeCoin* offer = FreeCoin::main.get()) offer->_button_notenough = &video->gameObject();

    // Over whatever asked: the page below stays as it is.
    auto& page = kit.AddPage("NotEnoughCoin", {"NotEnoughCoin"});
    for (const char* below : {"MainMenu", "LevelSelectedPopup", "Store"})
        if (GameObject* o = kit.root().FindChild(below))
            if (CPanel* p = o->GetComponent<CPanel>()) page.ignoring_panels.emplace_back(p);
}
