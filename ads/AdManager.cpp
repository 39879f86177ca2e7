/*
 * Takes one banner advert from request through loading to destruction. Calls reach it through
 * bridge_, which Awake publishes as Banner::provider; Update then polls the current view, whose
 * handlers set the lock or start a reload. Since such a handler can replace the very view that is
 * calling it, replaced views move to retired_ and are freed at the start of a later Update.
 */
#include "ads/AdManager.h"

#include "ads/HouseBanner.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace {

void Say(const std::string& message) {
    engine::Log::Info(AdManager::kLog, "AdManager", message);
}

}  // namespace

AdManager* AdManager::Find() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    return engine::Runtime::Current().FindObjectOfType<AdManager>(true);
}

AdManager* AdManager::Instance() {
    if (AdManager* manager = Find()) return manager;
    if (!engine::Runtime::HasCurrent()) return nullptr;
    return engine::Runtime::Current().CreateObject(kObjectName)->AddComponent<AdManager>();
}

void AdManager::Awake() {
    if (!request) {
        request = std::make_unique<AdRequest>(AdRequest::Builder().Build());
        gameObject().DontDestroyOnLoad();
    }
    Banner::provider = &bridge_;
}

void AdManager::OnDestroy() {
    // Another manager may have registered its own bridge since, and that one must stay.
    if (Banner::provider.get() == &bridge_) Banner::provider = nullptr;
}

void AdManager::Update() {
    // Clearing comes before Poll: a view retired inside Poll is still running its RaiseFailed and
    // has to live until the next frame.
    retired_.clear();
    if (_bannerView) _bannerView->Poll();
}

bool AdManager::IsIdle() const {
    return retired_.empty() && (!_bannerView || !_bannerView->HasEvents());
}

void AdManager::Retire() {
    if (_bannerView) retired_.push_back(std::move(_bannerView));
}

void AdManager::RequestBanner(AdPosition position) {
    if (!provider) provider = std::make_shared<HouseBannerProvider>();
    Retire();
    _bannerView = provider->CreateBanner(bannerUnitId, AdSize::SmartBanner, position);
    _bannerRequested = true;
}

void AdManager::reloadAds(AdPosition position) {
    RequestBanner(position);
    if (_bannerView) _bannerView->LoadAd(*request);
}

void AdManager::showBanner(AdPosition position) {
    if (_isLocked) {
        Say("_locked : True");
        return;
    }
    if (_bannerRequested && _bannerView)
        _bannerView->LoadAd(*request);
    else
        reloadAds(position);
    if (!_bannerView) return;
    // Adding handlers after LoadAd is early enough, because events are raised by Poll and not by
    // the load itself.
    _bannerView->OnAdLoaded.push_back([this] {
        _isLocked = true;
        _tryReloadAd = false;
        Say("OnAdLoaded _bannerView");
    });
    _bannerView->OnAdFailedToLoad.push_back([this, position] {
        Say("OnAdFailedToLoad _bannerView");
        _tryReloadAd = false;
        _bannerRequested = false;
        _isLocked = false;
        _tryReloadAd = true;
        reloadAds(position);
    });
}

void AdManager::hideBanner() {
    Say("call hide banner");
    if (_bannerView) _bannerView->Hide();
}

void AdManager::destroyBanner() {
    Say("call destroy banner");
    if (_bannerView) _bannerView->Destroy();
    // Retire leaves _bannerView null, so the next showBanner takes the reloadAds path and builds a
    // new view.
    Retire();
    removeLock();
}

void AdManager::removeLock() {
    _tryReloadAd = false;
    _bannerRequested = false;
    _isLocked = false;
}

std::vector<std::string> AdManager::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const auto& p : HouseBannerProvider::Promotions()) keys.push_back(p.phrase);
    return keys;
}
