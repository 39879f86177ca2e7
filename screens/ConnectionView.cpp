/*
 * Switches one panel between a waiting view and a message view, and folds or unfolds it with
 * clips. The views are set before the panel is made visible, so it never opens on the wrong one;
 * if it is already visible, only the views change.
 */
#include "screens/ConnectionView.h"

#include "engine/Object.h"
#include "engine/ui/UI.h"
#include "screens/CPanel.h"

engine::PerGamePtr<engine::Handle<ConnectionView>> ConnectionView::main;

void ConnectionView::Awake() {
    main = this;
}

void ConnectionView::OnDestroy() {
    if (main.get() == this) main.reset();
}

namespace {

// Idle and on the screen: a hidden panel plays no clip, and its fold would not show.
bool Idle(const CPanel* panel) {
    return panel && !panel->isPlaying() && panel->gameObject().activeInHierarchy();
}

}  // namespace

// The flag flips as the clip starts. A call while another clip plays is dropped, not queued, and
// leaves the flag alone.
void ConnectionView::Minimize() {
    CPanel* panel = cpanel.get();
    if (!Idle(panel) || isMinimized) return;
    panel->Play(minimizingClipName);
    isMinimized = true;
}

void ConnectionView::Maximize() {
    CPanel* panel = cpanel.get();
    if (!Idle(panel) || !isMinimized) return;
    panel->Play(maximizingClipName);
    isMinimized = false;
}

void ConnectionView::Show() {
    if (engine::GameObject* o = connectionView.get()) o->SetActive(true);
    if (engine::GameObject* o = messageView.get()) o->SetActive(false);
    if (CPanel* panel = cpanel.get()) panel->SetVisible(true);
}

void ConnectionView::Hide() {
    if (CPanel* panel = cpanel.get()) panel->SetVisible(false);
}

void ConnectionView::ShowMessage(const std::string& message) {
    if (engine::UILabel* label = messageLabel.get()) label->text = message;
    if (engine::GameObject* o = connectionView.get()) o->SetActive(false);
    if (engine::GameObject* o = messageView.get()) o->SetActive(true);
    if (CPanel* panel = cpanel.get()) panel->SetVisible(true);
}

// Stays true while a hide clip plays, because CPanel deactivates the object only at its end.
bool ConnectionView::shown() const {
    const CPanel* panel = cpanel.get();
    return panel && panel->gameObject().activeSelf();
}
