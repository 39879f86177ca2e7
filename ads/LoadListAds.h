#pragma once
// The loader of the promoted apps: once per start it takes the day's list from the
// cache file in the data folder, or downloads the feed (only over https) and caches
// it. One per game; it survives scene changes and a second one does nothing.
//
// The feed is untrusted: its body is capped, parsed strictly and bounded in depth,
// and each app must pass AppRules before it is listed; nothing of it becomes a path,
// a command or a file outside the data folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AppData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PerGame.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

class LoadListAds : public engine::Component {
  public:
    // The cache file, in the data folder.
    static constexpr const char* datafile = "/store2.dat";
    // The settings key that holds the feed's address (`--feed URL` sets it for a run).
    static constexpr const char* kFeedKey = "PromotionFeed";
    static constexpr size_t kMaxFeedBytes = size_t{256} * 1024;
    static constexpr int kMaxJsonDepth = 8;

    // The loader of the running game, or nullptr.
    static LoadListAds* instane();
    // The same loader, read without a search (the script driver asks every frame).
    static engine::PerGamePtr<engine::Handle<LoadListAds>> main;

    // The feed's address: empty turns the feature off; only https is fetched.
    std::string hostName;
    // Certificates to trust for the feed and the icons instead of the system's.
    std::string caFile;
    // For the feed and for each icon, connecting included.
    double timeoutSeconds = 10;
    // The running game's own package, which the feed may list and the game skips.
    std::string ownPackage = "org.match3.game";
    bool isListAppLoaded = false;

    const AppData& Appdata() const { return appdata; }
    // Parses and stores a feed; false (logged) when it is refused as a whole.
    bool Processjson(std::string_view json);
    void ShuffleListAPP();
    // Downloads with the loader's limits and trust; polled by the loader every frame.
    int StartDownload(const std::string& url, size_t maxBytes);
    engine::WebDownloads& downloads() { return downloads_; }
    void SeedShuffle(uint64_t seed) { random_.Seed(seed); }
    // Whether the feed routine is still at work (tests).
    bool Busy() const { return busy_; }
    // Whether the feed is being downloaded now, and whether this run's download (or
    // what it brought) failed: what the player is told while the menu waits for it.
    bool Downloading() const { return feedDownload_ != 0; }
    bool DownloadFailed() const { return downloadFailed_; }

    AppData appdata;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    bool IsIdle() const override { return downloads_.RunningCount() == 0; }
    void OnDestroy() override;

  private:
    engine::Routine FeedRoutine();
    // Today's cache, or false (a broken file is deleted).
    bool LoadCache(const std::string& path);

    engine::WebDownloads downloads_;
    engine::RandomSource random_;
    bool second_ = false;
    bool busy_ = false;
    bool downloadFailed_ = false;
    int feedDownload_ = 0;
};
