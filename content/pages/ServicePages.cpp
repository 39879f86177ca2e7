// The service pages: "RateIt" (the request to rate the game, over the map),
// "NewVersion" (an update to download) and "Rank" (the player among the game's
// characters at the best level they have passed, from the main menu).
#include <algorithm>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "content/Characters.h"
#include "content/PageKit.h"
#include "content/UiStyle.h"
#include "content/pages/Pages.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIScrollView.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/MainMenuManager.h"
#include "screens/RankLevelMini.h"
#include "screens/ServiceAssistant.h"
#include "services/Leaderboard.h"
#include "services/LocalizationAssistant.h"

using engine::Color;
using engine::GameObject;

namespace {

// Looked up at the moment of use, so the pages can be built before the service exists.
ServiceAssistant* Services() {
    return ServiceAssistant::main.get();
}

// The y is the offset of the text's centre from the body's top edge. The box has a fixed size, so
// a long translation wraps and then shrinks instead of growing over the buttons.
engine::UILabel* Sentence(GameObject* body, const std::string& key, float y, float height) {
    auto* text = UiStyle::Text(body, "Text", "", TextStyle::Body, {480, height});
    text->color = UiColor::Ink;
    text->fontSize = 32;
    text->wrap = true;
    text->shrinkToFit = true;
    UiStyle::Place(text->gameObject(), {0.5f, 1}, {0, y}, {480, height}, {0.5f, 0.5f});
    PageKit::Phrase(text, key);
    return text;
}

// Adds a button that calls one ServiceAssistant method, passed as a member pointer without
// arguments. Here y is measured up from the body's bottom edge, unlike in Sentence.
engine::UIButton* Answer(GameObject* body, const char* name, const char* key, ButtonStyle style,
                         Icon icon, float y, void (ServiceAssistant::*action)()) {
    auto* button = UiStyle::Button(body, name, "", style, {400, 104}, icon);
    PageKit::Phrase(PageKit::Caption(button), key);
    UiStyle::Place(button->gameObject(), {0.5f, 0}, {0, y}, {400, 104}, {0.5f, 0.5f});
    // The lambda keeps a copy of the member pointer and finds the service at each click; with no
    // service the click does nothing.
    PageKit::OnClick(button, [action] {
        if (ServiceAssistant* s = Services()) (s->*action)();
    });
    return button;
}

// A row of the ranking, as the level's start card has it.
GameObject* RankRow(GameObject& grid) {
    GameObject* row = UiStyle::Box(&grid, "Row", {520, 64});
    auto* back = row->AddComponent<engine::UIImage>();
    back->color = Color::Hex(0xffffff, 0.6f);
    back->cornerRadius = 20;
    back->raycastTarget = false;
    // Here x is the left edge of the column, because the pivot lies on the label's left side. The
    // lambda captures by reference and is used only while the row is being built.
    auto text = [&](const char* name, float x, float width, engine::TextAnchor align) {
        auto* label = UiStyle::Text(row, name, "", TextStyle::Caption, {width, 48});
        label->color = UiColor::Ink;
        label->alignment = align;
        label->fontSize = 28;
        UiStyle::Place(label->gameObject(), {0, 0.5f}, {x, 0}, {width, 48}, {0, 0.5f});
    };
    // The columns run from 12 to 56, 64 to 116, 128 to 348 and 356 to 506 in a row of 520.
    // Widening one means moving those to its right.
    text("Rank", 12, 44, engine::TextAnchor::MiddleCenter);
    auto* face = UiStyle::Image(row, "FBAvata", "", {52, 52});
    UiStyle::Place(face->gameObject(), {0, 0.5f}, {64, 0}, {52, 52}, {0, 0.5f});
    text("Name", 128, 220, engine::TextAnchor::MiddleLeft);
    text("Score", 356, 150, engine::TextAnchor::MiddleRight);
    return row;
}

// The ranking at the best level the player has passed (the leaderboard's score), or at
// the first level before any: the characters' scores made up from that level's stars.
class RankPage : public engine::Component, public INeedLocalization {
  public:
    // The content of the scrolling list, where the rows go. OnEnable accepts an empty handle here
    // and for the heading, and skips the part that needs it.
    engine::Handle<engine::RectTransform> grid;
    engine::Handle<engine::UILabel> heading;

    // The heading's phrase is fetched directly by OnEnable, not through a label's key, so it has
    // to be declared here.
    std::vector<std::string> RequriedLocalizationKeys() const override {
        return {"rank_level", "rank_me"};
    }

  protected:
    void OnEnable() override {
        // A best of 0, before any level is passed, becomes level 1.
        int level = static_cast<int>(std::max<long long>(1, Leaderboard::LocalBest()));
        // A level number that is not in the table falls back to the table's first entry. With an
        // empty table the number is kept, so the heading is still written though no rows follow.
        if (!Level::all->count(level) && !Level::all->empty()) level = Level::all->begin()->first;
        if (heading) {
            std::string text = LocalizationAssistant::Text("rank_level");
            // The number is put in by hand: for level 7, "Level {0}" becomes "Level 7". The 3 is
            // the length of "{0}"; a translation without it is shown unchanged.
            const size_t at = text.find("{0}");
            if (at != std::string::npos) text.replace(at, 3, std::to_string(level));
            heading->text = text;
        }
        const auto found = Level::all->find(level);
        // Comes after the heading on purpose of order: the heading needs just the number, while
        // the rows need the level's profile.
        if (found == Level::all->end() || !found->second || !grid) return;
        const LevelProfile& description = *found->second;
        std::vector<BotPlayer> characters;
        if (const MainMenuManager* menu = MainMenuManager::instane.get())
            characters = menu->listBot;
        const ProfileAssistant* profile = ProfileAssistant::main.get();
        // Without a profile the player is ranked with a score of 0.
        const int best =
            profile && profile->local_profile ? profile->local_profile->GetScore(level) : 0;
        // Rank makes the list from the characters, the level's first and third star scores and the
        // player's best; Fill then puts it into the grid, with RankRow as the maker of rows.
        RankLevelMini::Fill(grid->gameObject(), RankRow,
                            RankLevelMini::Rank(characters, level, description.firstStarScore,
                                                description.thirdStarScore, best));
        // Puts the list back at its start, since it may have been left scrolled at the last
        // opening.
        grid->SetAnchoredPosition({0, 0});
    }
};

// Finds panels that already exist under the root and silently skips names that are not there or
// have no CPanel. The panels named must therefore be built before the page that asks for them.
std::vector<engine::Handle<CPanel>> PanelsOf(PageKit& kit,
                                             std::initializer_list<const char*> names) {
    std::vector<engine::Handle<CPanel>> panels;
    for (const char* name : names)
        if (GameObject* o = kit.root().FindChild(name))
            if (CPanel* p = o->GetComponent<CPanel>()) panels.emplace_back(p);
    return panels;
}

}  // namespace

void BuildRateItPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("RateIt", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {580, 760}, "-");
    PageKit::Phrase(PageKit::Title(card), "rateit_title");
    GameObject* body = card->FindChild("Body");
    for (int i = 0; i < 5; ++i) {
        auto* star = UiStyle::Star(body, "Star" + std::to_string(i), 80, true);
        // Counting from the middle star gives -176, -88, 0, 88 and 176, so the five stars of 80
        // are centred with 8 between them.
        UiStyle::Place(star->gameObject(), {0.5f, 1}, {(i - 2) * 88.0f, -130}, {80, 80},
                       {0.5f, 0.5f});
    }
    Sentence(body, "rateit_text", -250, 140);
    // The three answers stand 115 apart, at 300, 185 and 70; with a height of 104 that leaves 11
    // between them.
    Answer(body, "RateIt", "rateit_rate", ButtonStyle::Green, Icon::Star, 300,
           &ServiceAssistant::RateIt);
    Answer(body, "Later", "rateit_later", ButtonStyle::Blue, Icon::Clock, 185,
           &ServiceAssistant::Later);
    Answer(body, "NoThanks", "rateit_nothanks", ButtonStyle::Red, Icon::Close, 70,
           &ServiceAssistant::NoThanks);
    // The map's panel has to be built by now, or the list of ignored panels comes out empty.
    kit.AddPage("RateIt", {"RateIt"}).ignoring_panels = PanelsOf(kit, {"LevelList"});
}

void BuildNewVersionPage(PageKit& kit) {
    GameObject* panel = kit.AddPanel("NewVersion", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {580, 560}, "-");
    PageKit::Phrase(PageKit::Title(card), "newversion_title");
    GameObject* body = card->FindChild("Body");
    Sentence(body, "newversion_text", -160, 150);
    Answer(body, "Download", "newversion_download", ButtonStyle::Green, Icon::Next, 190,
           &ServiceAssistant::DownloadUpdate);
    // Not made with Answer, because its click goes to UIAssistant and not to a ServiceAssistant
    // method. The caption reuses the phrase from the rating page.
    auto* later = UiStyle::Button(body, "Close", "", ButtonStyle::Blue, {400, 104}, Icon::Close);
    PageKit::Phrase(PageKit::Caption(later), "rateit_later");
    UiStyle::Place(later->gameObject(), {0.5f, 0}, {0, 75}, {400, 104}, {0.5f, 0.5f});
    PageKit::OnClick(later, [] {
        // Goes back to whichever page was open before, since this one can appear over the main
        // menu or the map.
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });
    kit.AddPage("NewVersion", {"NewVersion"}).ignoring_panels =
        PanelsOf(kit, {"MainMenu", "LevelList"});
}

void BuildRankPage(PageKit& kit) {
    // Done while the page is built, ahead of the rows, which are first made when the panel opens.
    content::RegisterCharacterArt();
    GameObject* panel = kit.AddPanel("Rank", PanelMotion::Popup);
    GameObject* card = kit.PopupCard(panel, {620, 1060}, "-");
    PageKit::Phrase(PageKit::Title(card), "rank_title");
    GameObject* body = card->FindChild("Body");
    // The view is added first and gets its heading and grid below, once they exist.
    auto* view = panel->AddComponent<RankPage>();

    auto* heading = UiStyle::Text(body, "Level", "", TextStyle::Heading, {520, 64});
    heading->color = UiColor::Ink;
    UiStyle::Place(heading->gameObject(), {0.5f, 1}, {0, -80}, {520, 64}, {0.5f, 0.5f});
    view->heading = heading;

    engine::UIScrollList* list = UiStyle::List(body, "Ranking", {560, 720});
    list->spacing = 8;
    list->padding = 10;
    // High enough for the OK button to stay clear of the last row.
    UiStyle::Place(list->gameObject(), {0.5f, 1}, {0, -120}, {560, 720}, {0.5f, 1});
    // The handle points at the content and not at the list itself, because OnEnable both fills it
    // and moves it back to the start.
    view->grid = list->content;

    auto* close = UiStyle::Button(body, "Close", "", ButtonStyle::Green, {320, 104}, Icon::Check);
    PageKit::Phrase(PageKit::Caption(close), "button_ok");
    UiStyle::Place(close->gameObject(), {0.5f, 0}, {0, 75}, {320, 104}, {0.5f, 0.5f});
    PageKit::OnClick(close, [] {
        if (UIAssistant::main) UIAssistant::main->ShowPreviousPage();
    });
    kit.AddPage("Rank", {"Rank"}).ignoring_panels = PanelsOf(kit, {"MainMenu"});
}
