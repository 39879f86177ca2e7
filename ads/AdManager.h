#pragma once
// The banner advert at the bottom of the menus: the one wrapper around the
// advertising SDK (Adverts.h), made on first use and kept for the whole run. While a
// banner is loaded and showing it is locked: showing again only logs. A banner that
// fails to load is asked for once more, without handlers, so a second failure ends it.
#include <memory>
#include <string>
#include <vector>

#include "ads/Adverts.h"
#include "engine/Component.h"
#include "services/Banner.h"
#include "services/LocalizationAssistant.h"

class AdManager : public engine::Component, public INeedLocalization {
  public:
    static constexpr const char* kObjectName = "_Ad Manager";
    static constexpr const char* kLog = "Ads";

    // The manager of the running game, made (on a new object "_Ad Manager") when
    // there is none. The provider is the house banner unless one was given first.
    static AdManager* Instance();
    // The manager if there is one, without making it.
    static AdManager* Find();

    // Set before the first banner is requested.
    std::shared_ptr<AdProvider> provider;
    std::string bannerUnitId = "house-banner";

    std::unique_ptr<AdRequest> request;
    std::unique_ptr<BannerView> _bannerView;
    bool _bannerRequested = false;
    bool _isLocked = false;
    bool _tryReloadAd = false;

    void RequestBanner(AdPosition position);
    void showBanner(AdPosition position);
    void hideBanner();
    void destroyBanner();
    void removeLock();
    void reloadAds(AdPosition position);

    // The house banner's texts.
    std::vector<std::string> RequriedLocalizationKeys() const override;

  protected:
    void Awake() override;
    void Update() override;
    bool IsIdle() const override;
    void OnDestroy() override;

  private:
    // The game's banner calls: show at the bottom; hide and remove destroy it, so the
    // next show loads a fresh one.
    class Bridge : public BannerProvider {
      public:
        explicit Bridge(AdManager& m) : manager_(m) {}
        void Show() override { manager_.showBanner(AdPosition::Bottom); }
        void Hide() override { manager_.destroyBanner(); }
        void Remove() override { manager_.destroyBanner(); }

      private:
        AdManager& manager_;
    };
    // A banner replaced while it raises its own event lives on until the next frame.
    void Retire();

    Bridge bridge_{*this};
    std::vector<std::unique_ptr<BannerView>> retired_;
};
