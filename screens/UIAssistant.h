#pragma once
// The page manager: the one canvas of panels and the named pages that select them.
// Every part of the game navigates with UIAssistant::main->ShowPage(name); the
// history of shown pages gives the current page and the way back.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PerGame.h"
#include "services/Pages.h"

class CPanel;

namespace engine {
class GameObject;
}

class UIAssistant final : public engine::Component, public PageManager {
  public:
    // A named selection of panels, with the music and game speed that go with it.
    struct Page {
        std::string name;
        std::vector<engine::Handle<CPanel>> panels;           // shown by this page
        std::vector<engine::Handle<CPanel>> ignoring_panels;  // left as they are
        std::string soundtrack = "-";                         // "-" keeps the current music
        bool default_page = false;
        bool setTimeScale = false;
        float timeScale = 1;
    };
    using Action = std::function<void()>;

    static constexpr int kHistoryLimit = 100;

    // Set when the manager wakes; null when there is none.
    static engine::PerGamePtr<UIAssistant*> main;
    static engine::PerGame<engine::Event<>> onScreenResize;

    std::vector<engine::Handle<engine::GameObject>> UImodules;
    engine::Vec2 screenSize;
    std::vector<engine::Handle<CPanel>> panels;  // collected when the manager starts
    std::vector<Page> pages;
    std::vector<std::string> history;  // oldest first

    void ShowPage(const std::string& page_name, bool immediate = false) override;
    bool HasPage(const std::string& page_name) const override {
        return FindPage(page_name) != nullptr;
    }
    void ShowPreviousPage();
    // The last shown page, or "" before any page was shown.
    std::string GetCurrentPage() const override;
    // The first page marked default, or null.
    const Page* GetDefaultPage() const;
    const Page* FindPage(const std::string& page_name) const;
    CPanel* FindPanel(const std::string& panel_name) const;
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate = false);
    void FreezPanel(const std::string& panel_name, bool value);
    void HideAll();

    // Collects `panels` anew: under the manager's object, then under each module.
    void CollectPanels();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    void Show(const Page& page, bool immediate);
};
