/*
 * Simulates an ad network: LoadAd picks the scripted outcome and Poll delivers it, with the script
 * and counters shared by all views of one provider, which must outlive them.
 */
#include "ads/Adverts.h"

#include <utility>

namespace {

class FailingBannerView : public BannerView {
  public:
    FailingBannerView(TestAdProvider& provider) : provider_(provider) {}
    void LoadAd(const AdRequest&) override {
        const size_t n = static_cast<size_t>(provider_.counts.loads++);
        pending_ = n < provider_.outcomes.size() && !provider_.outcomes[n] ? 2 : 1;
    }
    void Hide() override { ++provider_.counts.hides; }
    void Destroy() override { ++provider_.counts.destroys; }
    void Poll() override {
        // Cleared before raising, so a handler that calls LoadAd on this view keeps the new
        // outcome for the next Poll.
        const int pending = std::exchange(pending_, 0);
        if (pending == 1) RaiseLoaded();
        if (pending == 2) RaiseFailed();
    }
    bool HasEvents() const override { return pending_ != 0; }

  private:
    TestAdProvider& provider_;
    int pending_ = 0;  // 1: loaded, 2: failed
};

}  // namespace

std::unique_ptr<BannerView> TestAdProvider::CreateBanner(const std::string&, AdSize, AdPosition) {
    ++counts.created;
    return std::make_unique<FailingBannerView>(*this);
}
