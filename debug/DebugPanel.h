#pragma once
// The developer overlay: keeps the status lines the game writes (the last one of each
// name, by category) and, when F12 is pressed or the game starts with --overlay, shows
// them over the game with the frame time, the live objects and the running routines,
// and a button for each developer command. Hidden, it only files the lines it hears.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "debug/DebugLog.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class DebugPanel : public engine::Component {
  public:
    static engine::PerGamePtr<engine::Handle<DebugPanel>> main;

    // A status line of the game: every sink of the log hears it, the overlay files it.
    static void Log(std::string_view name, std::string_view category, std::string_view message);
    // A developer command offered as a button on the overlay (replaces one of that name).
    static void AddDelegate(const std::string& name, std::function<void()> action);

    // How often the shown text follows the lines and the clocks (real seconds).
    static constexpr float kRefreshSeconds = 0.25f;

    const DebugLog& log() const { return log_; }
    bool shown() const { return shown_; }
    void Show(bool show);
    void Toggle() { Show(!shown_); }
    const std::vector<std::pair<std::string, std::function<void()>>>& delegates() const {
        return delegates_;
    }
    // The overlay's text as it is drawn now (tests, the script dump).
    std::string Text() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    void BuildView();
    void BuildButtons();
    void Refresh();

    DebugLog log_;
    std::vector<std::pair<std::string, std::function<void()>>> delegates_;
    int sink_ = 0;
    bool shown_ = false;
    bool buttonsStale_ = true;
    engine::Handle<engine::GameObject> view_;
    engine::Handle<engine::GameObject> buttons_;
    engine::Handle<engine::UILabel> text_;
    float sinceRefresh_ = 0;
    float frameSeconds_ = 0;  // summed over the frames since the last refresh
    int frames_ = 0;
    float shownFrameMs_ = 0;
};

// The overlay's command-line option (--overlay); called by the content's registration.
void RegisterDebugOptions();
