#pragma once
// The pages as the rooms below the page manager reach them: show a page by name, ask
// whether one exists, wait while a page transition runs, hear which page was shown.
// The page manager installs itself when it wakes; without one no page shows.
#include <string>

#include "engine/Event.h"
#include "engine/PerGame.h"

class PageManager {
  public:
    virtual ~PageManager() = default;
    virtual void ShowPage(const std::string& page_name, bool immediate = false) = 0;
    virtual bool HasPage(const std::string& page_name) const = 0;
    // The last shown page, or "" before any page was shown.
    virtual std::string GetCurrentPage() const = 0;
};

struct Pages {
    static engine::PerGamePtr<PageManager*> manager;
    // Number of panels whose clip is playing (CPanel::uiAnimation): page changes and
    // level entry are refused while it is above 0.
    static engine::PerGame<int> uiAnimation;
    static engine::PerGame<engine::Event<const std::string&>> onShowPage;

    static void Show(const std::string& page_name) {
        if (manager) manager->ShowPage(page_name);
    }
    static bool Has(const std::string& page_name) { return manager && manager->HasPage(page_name); }
    static std::string Current() { return manager ? manager->GetCurrentPage() : std::string(); }
    static bool InTransition() { return uiAnimation > 0; }
};
