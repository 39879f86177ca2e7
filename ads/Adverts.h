#pragma once
// The advertising SDK the game talks to, as an interface of its own: build a request,
// create a banner of smart-banner size at a position for a unit id, load, hide and
// destroy it, and hear that it loaded or failed to. The game's provider shows a house
// banner (HouseBanner.h); TestAdProvider stands in for a network that may fail.
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class AdPosition { Top, Bottom };
enum class AdSize { SmartBanner };

// What a load asks for; the house banner needs nothing in it.
struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const { return AdRequest{}; }
    };
};

class BannerView {
  public:
    using Handler = std::function<void()>;
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // Raises the events a load has earned since the last call (once per frame).
    virtual void Poll() = 0;
    // Poll would raise an event.
    virtual bool HasEvents() const { return true; }

    // Every handler added is called on each event, in the order added.
    std::vector<Handler> OnAdLoaded;
    std::vector<Handler> OnAdFailedToLoad;

  protected:
    // A handler may add handlers or replace the banner: the list is copied first.
    void RaiseLoaded() {
        const std::vector<Handler> handlers = OnAdLoaded;
        for (const Handler& h : handlers) h();
    }
    void RaiseFailed() {
        const std::vector<Handler> handlers = OnAdFailedToLoad;
        for (const Handler& h : handlers) h();
    }
};

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
};

// A network under the test's control: each banner loads or fails as told, and every
// call is counted.
class TestAdProvider : public AdProvider {
  public:
    struct Counts {
        int created = 0, loads = 0, hides = 0, destroys = 0;
    };
    // How the coming loads end, one entry per load; past the end they succeed.
    std::vector<bool> outcomes;
    Counts counts;

    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
};
