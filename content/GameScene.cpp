#include "content/GameScene.h"

#include <cairo.h>

#include <cmath>

#include "ads/AdManager.h"
#include "board/GameCamera.h"
#include "board/LevelProfile.h"
#include "content/BoardTemplates.h"
#include "content/ConnectionPanel.h"
#include "content/Languages.h"
#include "content/LevelPages.h"
#include "content/PromotedApps.h"
#include "content/SessionObjects.h"
#include "content/Sounds.h"
#include "content/WheelSectors.h"
#include "debug/DebugPanel.h"
#include "engine/AppOptions.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "profile/LevelBonus.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/DinaLabel.h"
#include "screens/KeyboardFocus.h"
#include "screens/LevelMap.h"
#include "screens/Question.h"
#include "screens/ServiceAssistant.h"
#include "screens/UIAssistant.h"
#include "services/Leaderboard.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"

namespace content {
namespace {

using namespace engine;

// Keeps a sprite covering the whole view of the main camera, whatever the window's
// shape, in the picture's own proportions.
class CoverView : public Component {
  protected:
    void LateUpdate() override {
        // Only the picture follows the view: where nobody sees the game, nothing to do.
        if (runtime().unseen()) return Component::LateUpdate();
        Camera* cam = Camera::main();
        auto* r = gameObject().GetComponent<SpriteRenderer>();
        if (!cam || !r) return;
        const Rect view = cam->worldRect();
        gameObject().SetPosition({view.center().x, view.center().y, 0});
        const SpriteInfo* info = SpriteLibrary::Find(r->sprite);
        const Vec2 art = info && info->nativePixels.y > 0 ? info->nativePixels : Vec2{1, 1};
        const float k = std::max(view.width / art.x, view.height / art.y);
        r->size = {art.x * k, art.y * k};
    }
};

// A gentle bob and sway, so the placeholder scene looks alive.
class Bob : public Component {
  public:
    float phase = 0;
    Vec3 home;

  protected:
    void Start() override { home = gameObject().localPosition; }
    void Update() override {
        const float t = static_cast<float>(Time::time()) * 2 + phase;
        gameObject().localPosition = home + Vec3{0, 0.15f * std::sin(t), 0};
        gameObject().localRotation = 8 * std::sin(t * 0.7f);
    }
};

void RegisterArt() {
    if (SpriteLibrary::Has("Backdrop")) return;
    // A deep blue evening with a soft glow near the top and faint diagonal stripes.
    SpriteLibrary::Register(
        "Backdrop",
        [](cairo_t* cr, int w, int h) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.30, 0.58);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.10, 0.26);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            cairo_pattern_t* glow =
                cairo_pattern_create_radial(w * 0.5, h * 0.25, 0, w * 0.5, h * 0.25, w * 0.6);
            cairo_pattern_add_color_stop_rgba(glow, 0, 0.55, 0.65, 1.0, 0.35);
            cairo_pattern_add_color_stop_rgba(glow, 1, 0.55, 0.65, 1.0, 0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
            cairo_set_line_width(cr, w * 0.03);
            for (double x = -h; x < w + h; x += w * 0.09) {
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x + h, h);
            }
            cairo_stroke(cr);
        },
        {512, 512}, 512);
    // Placeholder gems: a rounded, shaded drop in a given hue.
    const struct {
        const char* name;
        double r, g, b;
    } gems[] = {{"Gem_Red", 0.93, 0.26, 0.30},
                {"Gem_Green", 0.30, 0.80, 0.35},
                {"Gem_Blue", 0.25, 0.55, 0.95},
                {"Gem_Yellow", 0.98, 0.82, 0.22},
                {"Gem_Purple", 0.68, 0.38, 0.90}};
    for (const auto& gem : gems) {
        const double r = gem.r, gg = gem.g, b = gem.b;
        SpriteLibrary::Register(
            gem.name,
            [r, gg, b](cairo_t* cr, int w, int h) {
                const double cx = w / 2.0, cy = h / 2.0, rad = std::min(w, h) * 0.44;
                cairo_pattern_t* p = cairo_pattern_create_radial(cx - rad * 0.35, cy - rad * 0.4,
                                                                 rad * 0.1, cx, cy, rad);
                cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, r + 0.35),
                                                 std::min(1.0, gg + 0.35), std::min(1.0, b + 0.35));
                cairo_pattern_add_color_stop_rgb(p, 1, r * 0.65, gg * 0.65, b * 0.65);
                cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
                cairo_set_source(cr, p);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(p);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
                cairo_set_line_width(cr, rad * 0.08);
                cairo_stroke(cr);
                cairo_arc(cr, cx - rad * 0.3, cy - rad * 0.35, rad * 0.22, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
                cairo_fill(cr);
            },
            {128, 128}, 128);
    }
}

// Once the game has loaded, the loading page gives way to the main menu, unless the
// command line opens a level or a page of its own.
class FirstPage : public Component {
  public:
    static constexpr float kLoadingSeconds = 1.2f;

  protected:
    void Start() override {
        if (!AppOptions::Has("--level") && !AppOptions::Has("--page")) StartRoutine(Flow());
    }
    Routine Flow() {
        co_await RealSeconds(kLoadingSeconds);
        for (;;) {
            const ProfileAssistant* profile = ProfileAssistant::main.get();
            if (profile && profile->local_profile && CPanel::uiAnimation == 0) break;
            co_await NextFrame();
        }
        // A level chosen meanwhile (the simulator, a test) keeps its loading page.
        if (LevelProfile::main) co_return;
        if (UIAssistant::main && UIAssistant::main->GetCurrentPage() == "Loading") {
            UIAssistant::main->ShowPage("MainMenu");
            Banner::Show();
        }
    }
};

// Offers the session's and the profile's developer commands on the overlay. Clearing
// the save cannot be undone, so a stray click on it asks first.
class DeveloperCommands : public Component {
  protected:
    void Start() override {
        if (SessionAssistant* session = SessionAssistant::main.get())
            for (auto& [name, action] : session->DeveloperCommands())
                DebugPanel::AddDelegate(name, action);
        if (ProfileAssistant* profile = ProfileAssistant::main.get())
            for (auto& [name, action] : profile->DeveloperActions()) {
                if (name != "Clear Data") {
                    DebugPanel::AddDelegate(name, action);
                    continue;
                }
                const Handle<DeveloperCommands> self(this);
                DebugPanel::AddDelegate(name, [self, action = action] {
                    if (self) self->StartRoutine(self->AskFirst(action));
                });
            }
    }

  private:
    Routine AskFirst(std::function<void()> action) {
        Question* question = Question::main.get();
        if (!question || question->Wait()) co_return;
        // The overlay lies over every page: it steps aside while the question is open.
        DebugPanel* overlay = DebugPanel::main.get();
        const bool overlayShown = overlay && overlay->shown();
        if (overlayShown) overlay->Show(false);
        question->Ask("Clear Data?\nThe save and the settings are erased.", {"Clear Data", "Keep"});
        while (Question::main && Question::main->Wait()) co_await NextFrame();
        const bool yes = Question::main && Question::main->GetResult() == 0;
        if (overlayShown && DebugPanel::main) DebugPanel::main->Show(true);
        if (yes) action();
    }
};

void BuildGameScene(Runtime& runtime) {
    RegisterArt();
    // First, so it files the status lines of everything that wakes after it.
    GameObject* debug = runtime.CreateObject("DebugPanel");
    debug->AddComponent<DebugPanel>();
    debug->AddComponent<DeveloperCommands>();
    CreateSceneCamera(runtime);
    CreateBackdrop(runtime);
    // The tuning values and the player's record, loaded from the save when it starts.
    GameObject* profile = runtime.CreateObject("Profile");
    auto* parameters = profile->AddComponent<ProjectParameters>();
    // Praise after long cascades: a phrase key and the sound that goes with it.
    parameters->feedbacks = {{"combo_good", "Good"},       {"combo_great", "Great"},
                             {"combo_sweet", "Sweet"},     {"combo_excellent", "Excellent"},
                             {"combo_amazing", "Amazing"}, {"combo_delicious", "Delicious"}};
    parameters->spinWheelRewards = WheelSectors();
    profile->AddComponent<ProfileAssistant>();
    profile->AddComponent<LevelBonus>();
    CreateAudioAssistant();

    AddBoardToScene(runtime, CommandLineOpensALevel());
    CreatePages(runtime);
    // The board's input: drags on the board become the player's swaps.
    CreateSessionObjects(runtime);
    InstallSessionHooks();
    CreateAdsObjects(runtime);
    CreateConnectionView(runtime);
    // Menus and dialogs on the keyboard; the board and the map keep their own keys.
    runtime.CreateObject("KeyboardFocus")->AddComponent<KeyboardFocus>()->pagesWithOwnKeys = {
        "Field", "LevelList"};
    // The map's prompts and the service links; the leaderboard's board id.
    runtime.CreateObject("Services")->AddComponent<ServiceAssistant>();
    // It removes itself once the id is stored.
    runtime.CreateObject("LeaderboardSettings")
        ->AddComponent<LeaderboardSettings>()
        ->androidLeaderboardId = "match3_story_level";
    runtime.CreateObject("FirstPage")->AddComponent<FirstPage>();
}

// The loader: the backdrop and a line of text for a moment, then the game.
class LoaderFlow : public Component {
  protected:
    void Start() override { StartRoutine(Flow()); }
    Routine Flow() {
        co_await NextFrame();
        co_await NextFrame();
        runtime().LoadScene("Game");
    }
};

void BuildLoaderScene(Runtime& runtime) {
    RegisterArt();
    CreateSceneCamera(runtime);
    CreateBackdrop(runtime);
    CreateLocalization(runtime);
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<Canvas>();
    GameObject* text = runtime.CreateObject("Loading", ui);
    auto* rt = text->AddComponent<RectTransform>();
    rt->sizeDelta = {600, 100};
    text->SetActive(false);
    auto* label = text->AddComponent<UILabel>();
    label->fontSize = 48;
    label->bold = true;
    auto* phrase = text->AddComponent<DinaLabel>();
    phrase->localized = true;
    phrase->key = "loading";
    text->SetActive(true);
    runtime.CreateObject("Loader")->AddComponent<LoaderFlow>();
    // The banner is asked for while the game loads, and shown on the main menu.
    if (AdManager* ads = AdManager::Instance()) ads->RequestBanner(AdPosition::Bottom);
}

}  // namespace

GameObject* CreateSceneCamera(Runtime& runtime) {
    GameObject* o = runtime.CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->localPosition = {0, 0, -10};
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    // The story map has a camera of its own.
    cam->cullingMask = ~(1 << LevelMap::kLayer);
    cam->backgroundColor = Color::Hex(0x141a42);
    return o;
}

GameObject* CreateBackdrop(Runtime& runtime) {
    GameObject* o = runtime.CreateObject("Backdrop");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = "Backdrop";
    r->sortingLayer = "Background";
    o->AddComponent<CoverView>();
    // Behind the board: the picture of the chosen level's map location.
    auto* background = o->AddComponent<FieldBackground>();
    Handle<FieldBackground> h(background);
    UIAssistant::onScreenResize->Add([h] {
        if (h) h->LoadBackground();
    });
    return o;
}

void RegisterLoaderScene() {
    Scenes::Register("Loader", BuildLoaderScene);
}
void RegisterGameScene() {
    Scenes::Register("Game", BuildGameScene);
}

}  // namespace content
