/*
 * Collects the current game's log lines through a sink and draws them as one text block above a
 * row of command buttons. Awake connects the sink, so lines are filed even while the overlay is
 * hidden; the objects it draws with are made on the first Show. While shown, Update gathers frame
 * times and calls Refresh on a fixed interval, which rebuilds the buttons if the commands changed
 * and then writes the whole text anew. OnDestroy takes the sink out again.
 */
#include "debug/DebugPanel.h"

#include <cstdio>

#include "engine/AppOptions.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"

engine::PerGamePtr<engine::Handle<DebugPanel>> DebugPanel::main;

namespace {

constexpr float kTextSize = 20;
constexpr float kButtonHeight = 44;

}  // namespace

void RegisterDebugOptions() {
    engine::AppOptions::Register("--overlay", false,
                                 "show the developer overlay from the start (F12 toggles it)");
}

// Nothing is filed here directly: the line goes out through the engine's log and comes back by the
// sink set in Awake. Note the order: this takes the name first, the log takes the category first.
void DebugPanel::Log(std::string_view name, std::string_view category, std::string_view message) {
    engine::Log::Info(category, name, message);
}

// Needs a living panel: a command offered before Awake or after OnDestroy is dropped. Replacing an
// action leaves the buttons alone, because a button looks its action up by name when clicked; only
// a new name makes the row stale.
void DebugPanel::AddDelegate(const std::string& name, std::function<void()> action) {
    DebugPanel* panel = main.get();
    if (!panel) return;
    for (auto& entry : panel->delegates_) {
        if (entry.first != name) continue;
        entry.second = std::move(action);
        return;
    }
    panel->delegates_.emplace_back(name, std::move(action));
    panel->buttonsStale_ = true;
}

void DebugPanel::Awake() {
    main = this;
    const engine::Handle<DebugPanel> self(this);
    engine::Runtime* game = &runtime();
    // The sink holds a handle and tests it first, so once the panel is gone the call returns
    // before it touches the panel or the game pointer.
    sink_ = engine::Log::AddSink([self, game](const engine::LogLine& line) {
        // The log is the process's; only this game's lines belong on its overlay, and a
        // game nobody sees (the simulator) files none.
        if (!self || game->unseen() || !engine::Runtime::HasCurrent() ||
            &engine::Runtime::Current() != game)
            return;
        self->log_.Add(line.category, line.name, line.message);
    });
}

void DebugPanel::Start() {
    if (engine::AppOptions::Has("--overlay")) Show(true);
}

void DebugPanel::OnDestroy() {
    engine::Log::RemoveSink(sink_);
    // Another panel may have made itself main since, and its claim must survive this one's end.
    if (main.get() == this) main.reset();
}

void DebugPanel::Show(bool show) {
    shown_ = show;
    // The view must exist before Refresh, which writes into its label and fills its button row.
    if (show && !view_) BuildView();
    if (engine::GameObject* view = view_.get()) view->SetActive(show);
    if (show) {
        sinceRefresh_ = kRefreshSeconds;  // at once
        Refresh();
    }
}

void DebugPanel::Update() {
    const engine::Input& input = runtime().input();
    if (input.GetKeyDown(engine::Key::F12)) Toggle();
    // Hidden frames are not counted, so the average covers only frames drawn with the overlay up.
    if (!shown_) return;
    frameSeconds_ += runtime().unscaledDeltaTime();
    ++frames_;
    sinceRefresh_ += runtime().unscaledDeltaTime();
    if (sinceRefresh_ >= kRefreshSeconds) Refresh();
}

bool DebugPanel::IsIdle() const {
    return !shown_;  // F12 alone wakes it
}

void DebugPanel::BuildView() {
    using namespace engine;
    GameObject* root = runtime().CreateObject("DebugOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;  // over every page and dialog
    view_ = root;

    GameObject* panel = runtime().CreateObject("Panel", root);
    auto* rt = panel->AddComponent<RectTransform>();
    // Covers the upper 55 percent of the screen, with a margin of 8 on each side: the size gives
    // up 16 and the offset moves the top edge down by 8.
    rt->SetAnchors({0, 0.45f}, {1, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-16, -16};
    rt->SetAnchoredPosition({0, -8});
    auto* back = panel->AddComponent<UIImage>();
    back->color = Color{0.02f, 0.03f, 0.08f, 0.72f};
    back->cornerRadius = 10;
    // The game stays playable under the overlay: only its buttons take the pointer.
    back->raycastTarget = false;

    GameObject* text = runtime().CreateObject("Text", panel);
    auto* trt = text->AddComponent<RectTransform>();
    trt->SetAnchors({0, 0}, {1, 1});
    trt->pivot = {0.5f, 1};
    // Leaves room for the buttons: the text is 76 shorter than the panel and starts 12 below its
    // top, so it ends 64 above the bottom. The buttons reach from 10 to 54, which leaves a gap of
    // 10.
    trt->sizeDelta = {-24, -24 - kButtonHeight - 8};
    trt->SetAnchoredPosition({0, -12});
    auto* label = text->AddComponent<UILabel>();
    label->fontSize = kTextSize;
    label->alignment = TextAnchor::UpperLeft;
    label->wrap = true;
    label->color = Color{0.85f, 1, 0.85f, 1};
    label->shadowColor = Color{0, 0, 0, 0.8f};
    label->shadowOffset = {1, -1};
    text_ = label;

    GameObject* buttons = runtime().CreateObject("Commands", panel);
    auto* brt = buttons->AddComponent<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 0});
    brt->pivot = {0.5f, 0};
    brt->sizeDelta = {-24, kButtonHeight};
    brt->SetAnchoredPosition({0, 10});
    buttons_ = buttons;
    buttonsStale_ = true;
}

void DebugPanel::BuildButtons() {
    using namespace engine;
    GameObject* row = buttons_.get();
    // Returning before the flag is cleared keeps the row stale, so a later Refresh tries again.
    if (!row) return;
    buttonsStale_ = false;
    for (int i = 0; i < row->childCount(); ++i) row->GetChild(i)->Destroy();
    const int count = static_cast<int>(delegates_.size());
    for (int i = 0; i < count; ++i) {
        GameObject* b = runtime().CreateObject("Debug_" + delegates_[i].first, row);
        auto* rt = b->AddComponent<RectTransform>();
        // The buttons share the row evenly: with four commands the second spans 0.25 to 0.5 of the
        // width, less 6 for the gap. A new command therefore changes every button, and the whole
        // row is rebuilt.
        const float share = 1.0f / static_cast<float>(count);
        rt->SetAnchors({share * static_cast<float>(i), 0}, {share * static_cast<float>(i + 1), 1});
        rt->sizeDelta = {-6, 0};
        auto* image = b->AddComponent<UIImage>();
        image->color = Color{0.25f, 0.3f, 0.45f, 0.95f};
        image->cornerRadius = 8;
        auto* button = b->AddComponent<UIButton>();
        // The click captures the name, not the index or the action, so it runs whatever action
        // stands under that name at that moment. An empty action is passed over.
        const std::string name = delegates_[i].first;
        const Handle<DebugPanel> self(this);
        button->onClick.Add([self, name] {
            if (!self) return;
            for (const auto& [n, action] : self->delegates_)
                if (n == name && action) action();
        });
        GameObject* caption = runtime().CreateObject("Caption", b);
        caption->AddComponent<RectTransform>()->StretchToParent(4);
        auto* label = caption->AddComponent<UILabel>();
        label->text = name;
        label->fontSize = 18;
        label->shrinkToFit = true;
        label->color = Color::White();
    }
}

std::string DebugPanel::Text() const {
    const engine::UILabel* label = text_.get();
    return label ? label->text : std::string();
}

void DebugPanel::Refresh() {
    if (buttonsStale_) BuildButtons();
    // The mean over the interval: 15 frames in 0.25 s show as 16.7 ms. With no frame counted, as
    // on the first Show, the earlier figure stays and nothing is divided by zero.
    if (frames_ > 0) shownFrameMs_ = 1000 * frameSeconds_ / static_cast<float>(frames_);
    frameSeconds_ = 0;
    frames_ = 0;
    sinceRefresh_ = 0;
    engine::UILabel* label = text_.get();
    if (!label) return;
    char head[160];
    std::snprintf(head, sizeof head, "Frame %.1f ms   Objects %d   Routines %d", shownFrameMs_,
                  runtime().objectCount(), runtime().runningRoutineCount());
    std::string text = head;
    for (const std::string& category : log_.Categories()) {
        text += "\n" + category;
        for (const DebugLine& line : log_.LinesOf(category))
            text += "\n   " + line.name + ": " + line.message;
    }
    label->text = text;
}
