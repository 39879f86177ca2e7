#pragma once
// The banner advert as the game asks for it: shown on the menus and the pause page,
// hidden while a level loads, removed for good by the back key's exit. The ads room
// installs the provider; without one there is no banner and every call does nothing.
#include "engine/PerGame.h"
class BannerProvider {
  public:
    virtual ~BannerProvider() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Remove() = 0;
};

struct Banner {
    static engine::PerGamePtr<BannerProvider*> provider;

    static void Show() {
        if (provider) provider->Show();
    }
    static void Hide() {
        if (provider) provider->Hide();
    }
    static void Remove() {
        if (provider) provider->Remove();
    }
};
