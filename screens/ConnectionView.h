#pragma once
// A small panel that tells the player the game is talking to the network: a spinner
// while it waits, or a message when the talk went wrong. A tap folds it into a corner
// (its minimizing clip) or opens it again (its maximizing clip).
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

class CPanel;

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class ConnectionView : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<ConnectionView>> main;

    engine::Handle<CPanel> cpanel;
    std::string minimizingClipName;
    std::string maximizingClipName;
    engine::Handle<engine::UILabel> messageLabel;
    engine::Handle<engine::GameObject> connectionView;  // shown while waiting
    engine::Handle<engine::GameObject> messageView;     // shown with a message
    bool isMinimized = false;

    // Each plays its clip only when the panel is idle (no clip playing).
    void Minimize();
    void Maximize();
    void Show();
    void Hide();
    void ShowMessage(const std::string& message);
    bool shown() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
