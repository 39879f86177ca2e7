#pragma once
// The game's own advert network: one banner, a strip along the bottom of the menus
// that promotes the game's own modes (the challenges, the endless level, the daily
// wheel, the next story level), one at a time, and leads there when tapped. A mode the
// game does not have (yet) is not promoted; with none, the banner fails to load.
#include <memory>
#include <string>
#include <vector>

#include "ads/Adverts.h"

class HouseBannerProvider : public AdProvider {
  public:
    // The object the strip is drawn under (the game's canvas).
    static constexpr const char* kCanvasName = "UI";
    static constexpr const char* kStripName = "HouseBanner";
    static constexpr float kHeight = 96;
    static constexpr float kSecondsPerPromotion = 4;

    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;

    // A mode the strip can promote: its phrase and what a tap does.
    struct Promotion {
        enum class Kind { Page, Endless, Story };
        std::string phrase;
        Kind kind;
        std::string page;  // Page: the page a tap shows
    };
    static const std::vector<Promotion>& Promotions();
    // Those the running game has.
    static std::vector<Promotion> Available();
    static void Follow(const Promotion& promotion);
};
