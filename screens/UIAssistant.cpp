/*
 * Switches the screen between named pages by showing and hiding a common set of panels. A request
 * by name is looked up in `pages` and ends in Show, which records it in `history`, sets the
 * panels, music and time scale, and then tells the subscribers. Panels have to be collected before
 * the first page is shown, because Show reaches only those in `panels`. Update separately watches
 * the screen size and announces a change.
 */
#include "screens/UIAssistant.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "screens/CPanel.h"
#include "services/AudioAssistant.h"

engine::PerGamePtr<UIAssistant*> UIAssistant::main;
engine::PerGame<engine::Event<>> UIAssistant::onScreenResize;

namespace {

bool Contains(const std::vector<engine::Handle<CPanel>>& list, const CPanel* panel) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == panel; });
}

}  // namespace

void UIAssistant::Awake() {
    main = this;
    Pages::manager = this;
    // Sampled on waking, so that the first Update does not report a resize that never happened.
    screenSize = runtime().backend().ScreenSize();
}

void UIAssistant::OnDestroy() {
    // Cleared only while they still point here, so a manager that has taken over meanwhile keeps
    // its place.
    if (main == this) main = nullptr;
    if (Pages::manager == this) Pages::manager = nullptr;
}

void UIAssistant::Start() {
    CollectPanels();
    if (const Page* page = GetDefaultPage()) Show(*page, true);
}

void UIAssistant::CollectPanels() {
    // Emptied first, so that collecting again does not list the same panels twice.
    panels.clear();
    for (CPanel* p : gameObject().GetComponentsInChildren<CPanel>(true)) panels.emplace_back(p);
    for (const auto& module : UImodules)
        if (module)
            for (CPanel* p : module->GetComponentsInChildren<CPanel>(true)) panels.emplace_back(p);
}

void UIAssistant::Update() {
    const engine::Vec2 size = runtime().backend().ScreenSize();
    if (size.x != screenSize.x || size.y != screenSize.y) {
        // Stored before the event, so that subscribers read the new size.
        screenSize = size;
        onScreenResize->Invoke();
    }
}

bool UIAssistant::IsIdle() const {
    const engine::Vec2 size = runtime().backend().ScreenSize();
    return size.x == screenSize.x && size.y == screenSize.y;
}

// The result points into `pages` and is invalid once that vector grows; Show copies the page for
// this reason.
const UIAssistant::Page* UIAssistant::FindPage(const std::string& page_name) const {
    for (const Page& p : pages)
        if (p.name == page_name) return &p;
    return nullptr;
}

const UIAssistant::Page* UIAssistant::GetDefaultPage() const {
    for (const Page& p : pages)
        if (p.default_page) return &p;
    return nullptr;
}

std::string UIAssistant::GetCurrentPage() const {
    return history.empty() ? "" : history.back();
}

void UIAssistant::ShowPage(const std::string& page_name, bool immediate) {
    if (const Page* page = FindPage(page_name)) Show(*page, immediate);
}

void UIAssistant::Show(const Page& page, bool immediate) {
    // A request during a panel animation is dropped, not queued; the caller has to ask again.
    if (CPanel::uiAnimation > 0) return;
    if (!history.empty() && history.back() == page.name) return;
    // A subscriber may add pages while we notify it; work on a copy.
    const Page shown = page;
    history.push_back(shown.name);
    // At the 101st entry the oldest one goes.
    if (static_cast<int>(history.size()) > kHistoryLimit) history.erase(history.begin());

    for (const auto& handle : panels) {
        CPanel* panel = handle.get();
        if (!panel) continue;
        // A listed panel is shown even when frozen. One that is not listed is hidden, unless the
        // page ignores it or it is frozen.
        if (Contains(shown.panels, panel))
            panel->SetVisible(true, immediate);
        else if (!Contains(shown.ignoring_panels, panel) && !panel->freez)
            panel->SetVisible(false, immediate);
    }

    if (AudioAssistant* audio = AudioAssistant::main.get();
        audio && shown.soundtrack != "-" && !shown.soundtrack.empty()) {
        // Pages that share a soundtrack let it play on without a restart.
        if (audio->currentTrack != shown.soundtrack) audio->PlayMusic(shown.soundtrack);
    }
    if (shown.setTimeScale) engine::Time::SetTimeScale(shown.timeScale);
    engine::Log::Info("UI", "UIAssistant", "Page: " + shown.name);
    // Comes last, so subscribers already find the new current page, panels and time scale.
    Pages::onShowPage->Invoke(shown.name);
}

void UIAssistant::ShowPreviousPage() {
    if (CPanel::uiAnimation > 0 || history.size() < 2) return;
    const std::string previous = history[history.size() - 2];
    const size_t before = history.size();
    const std::string last = history.back();
    ShowPage(previous);
    // Drop the entry just added and the page we left, but only when the page was
    // shown: an unknown name must not eat the history.
    if (history.size() == before && history.back() == last) return;
    // From [A, B], showing A gives [A, B, A], and cutting two entries leaves [A]. A full history
    // keeps its length of 100 when a page is added, which is why the check above compares the last
    // name as well as the size.
    if (history.size() >= 2) history.resize(history.size() - 2);
}

void UIAssistant::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (CPanel* panel = FindPanel(panel_name)) panel->SetVisible(visible, immediate);
}

void UIAssistant::FreezPanel(const std::string& panel_name, bool value) {
    if (CPanel* panel = FindPanel(panel_name)) panel->freez = value;
}

CPanel* UIAssistant::FindPanel(const std::string& panel_name) const {
    for (const auto& handle : panels)
        if (CPanel* p = handle.get(); p && p->gameObject().name == panel_name) return p;
    return nullptr;
}

// Frozen panels are hidden too. The history stays as it is, so GetCurrentPage still gives the last
// page.
void UIAssistant::HideAll() {
    for (const auto& handle : panels)
        if (CPanel* p = handle.get()) p->SetVisible(false, false);
}
