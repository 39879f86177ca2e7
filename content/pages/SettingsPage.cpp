// "Settings": the player's choices, over the hub. Today the language; the sound and
// the screen join it here.
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDropdown.h"
#include "screens/LanguagesDropdownMenu.h"

using engine::GameObject;

void BuildSettingsPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("Settings", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {600, 620}, "-");
    PageKit::Phrase(PageKit::Title(card), "settings_title");
    GameObject* body = card->FindChild("Body");

    auto* caption = UiStyle::Text(body, "LanguageCaption", "", TextStyle::Heading, {480, 60});
    caption->color = UiColor::Ink;
    caption->fontSize = 38;
    UiStyle::Place(caption->gameObject(), {0.5f, 1}, {0, -150}, {480, 60}, {0.5f, 0.5f});
    PageKit::Phrase(caption, "settings_language");
    engine::UIDropdown* language = UiStyle::Dropdown(body, "Language", {440, 88});
    UiStyle::Place(language->gameObject(), {0.5f, 1}, {0, -230}, {440, 88}, {0.5f, 0.5f});
    language->gameObject().AddComponent<LanguagesDropdownMenu>();

    auto* done = UiStyle::Button(body, "Close", "", ButtonStyle::Green, {380, 110}, Icon::Check);
    UiStyle::Place(done->gameObject(), {0.5f, 0}, {0, 80}, {380, 110}, {0.5f, 0.5f});
    PageKit::Phrase(PageKit::Caption(done), "button_done");
    PageKit::OnClick(done, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPage("MainMenu");
    });

    kit.AddPage("Settings", {"MainMenu", "Settings"});
}
