/*
 * Runs the promoted app tiles of the main menu, the win card and the exit page on a headless
 * runtime, stepping frames by hand and reading what the objects then show. The loader is never
 * left to fetch a list: tests fill its appdata and then set isListAppLoaded, which the tiles wait
 * for. Store links and icon decoding are tested as plain functions, while icon downloads go to a
 * local HTTPS server and so need real time as well as frames. Failures and opened links are
 * observed through log sinks, which are removed before the vectors they fill go away.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AppTiles.h"
#include "ads/LoadListAds.h"
#include "content/PromotedApps.h"
#include "engine/Animation.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "profile/ProfileAssistant.h"
#include "tests/ads/FeedServer.h"
#include "tests/ads/TestJpeg.h"

namespace {

using engine::GameObject;

// A main menu of four tiles over a loader that already holds its list, and the
// player's record.
class TilesTest : public ::testing::Test {
  protected:
    void Build(int apps, bool firstRun) {
        // The stored "aaaa" decides whether this counts as a first run, so it is set before any
        // object exists that could read it.
        if (!firstRun) engine::SettingsStore::Current().SetInt("aaaa", 1);
        runtime.CreateObject("Profile")->AddComponent<ProfileAssistant>();
        loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
        for (int i = 0; i < apps; ++i)
            loader->appdata.listApp.push_back(
                {i, "App " + std::to_string(i), "com.example.a" + std::to_string(i), "", 1});
        // Set after the list is complete, since it is what tells the tiles they may read the list.
        loader->isListAppLoaded = true;
        GameObject* ui = runtime.CreateObject("UI");
        ui->AddComponent<engine::Canvas>();
        menu = runtime.CreateObject("MainMenu", ui);
        content::AddMainMenuTiles(menu, 245);
        // Three simulated seconds let the tiles fill and their animations end, so tests start from
        // a menu at rest.
        Seconds(3);
    }
    // Simulated time at 60 frames a second: 3 gives 180 steps, and a fraction of a frame is
    // dropped. Nothing here waits for the real clock.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime.Step(1.0f / 60);
    }
    GameObject* Tile(int i) const {
        return menu->FindDescendant("PromotedApps/App" + std::to_string(i));
    }
    std::string Caption(int i) const {
        return Tile(i)->FindChild("Text")->GetComponent<engine::UILabel>()->text;
    }
    // The coin balance is the profile entry named "seed". It is read through
    // ProfileAssistant::main, so Build must have run first.
    int Coins() const { return (*ProfileAssistant::main->local_profile)["seed"]; }

    engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
    LoadListAds* loader = nullptr;
    GameObject* menu = nullptr;
};

TEST_F(TilesTest, OnTheFirstRunEveryTileIsAGift) {
    Build(6, true);
    // The run has been recorded by now, so the next start no longer counts as the first.
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("aaaa", 0), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Tile(i)->activeSelf());
        EXPECT_FALSE(Tile(i)->FindChild("ad")->activeSelf());
        // A gift's caption starts with "X" and its amount, where an advert would show the app's
        // name; the "ad" mark is hidden for the same reason.
        EXPECT_EQ(Caption(i).substr(0, 1), "X");
        EXPECT_TRUE(Tile(i)->FindChild("Text")->activeSelf());
    }
}

TEST_F(TilesTest, MoreTilesThanAppsFillOnlyAsManyAsThereAreApps) {
    Build(2, false);
    EXPECT_TRUE(Tile(0)->activeSelf());
    EXPECT_TRUE(Tile(1)->activeSelf());
    EXPECT_FALSE(Tile(2)->activeSelf());
    EXPECT_FALSE(Tile(3)->activeSelf());
}

// A tile gives under the finger and springs back; the main menu's play button stays
// pressable while it waits to pop up after the tiles.
TEST_F(TilesTest, ATileGivesUnderTheFingerAndThePlayButtonIsNeverHidden) {
    // Sets the scene up without Build, which has no play button to pass on and would run three
    // seconds before the first check.
    runtime.CreateObject("Profile")->AddComponent<ProfileAssistant>();
    loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
    loader->appdata.listApp.push_back({1, "App", "com.example.app", "", 1});
    loader->isListAppLoaded = true;
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<engine::Canvas>();
    menu = runtime.CreateObject("MainMenu", ui);
    GameObject* play = runtime.CreateObject("Play", menu);
    content::AddMainMenuTiles(menu, 245, play);
    // The pop is recognised by its extremes: over 90 frames the scale must drop below 1, go beyond
    // it and be back at exactly 1 by the end. Both start at 1, so a button that never moves fails.
    float smallest = 1, largest = 1;
    for (int i = 0; i < 90; ++i) {
        runtime.Step(1.0f / 60);
        EXPECT_TRUE(play->activeSelf()) << "frame " << i;
        smallest = std::min(smallest, play->localScale.x);
        largest = std::max(largest, play->localScale.x);
    }
    EXPECT_LT(smallest, 1) << "the play button never popped up";
    EXPECT_GT(largest, 1);
    EXPECT_FLOAT_EQ(play->localScale.x, 1);
    // Lets the tile's own entrance finish. The check for a scale of 1 below then makes sure that a
    // later drop comes from the click.
    Seconds(3);
    GameObject* tile = Tile(0);
    ASSERT_TRUE(tile->activeSelf());
    ASSERT_FLOAT_EQ(tile->localScale.x, 1);
    tile->GetComponent<engine::UIButton>()->Click();
    // Three frames are 0.05 seconds, early enough to catch the tile while it is still pressed in.
    runtime.Step(1.0f / 60);
    runtime.Step(1.0f / 60);
    runtime.Step(1.0f / 60);
    EXPECT_LT(tile->localScale.x, 0.98f);
    Seconds(1);
    EXPECT_FLOAT_EQ(tile->localScale.x, 1);
}

// As the win card opens its tiles' pictures fade out, to come back as the tiles refill,
// and its play button pops up once they have.
TEST(WinTiles, PicturesFadeAsTheCardOpensAndThePlayButtonPopsUpAfterThem) {
    engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
    // Marks the first run as over, so the gifts here come from the random value set below and not
    // from the first-run rule.
    engine::SettingsStore::Current().SetInt("aaaa", 1);
    auto* loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
    loader->appdata.listApp.push_back({1, "App", "com.example.app", "", 1});
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<engine::Canvas>();
    GameObject* card = runtime.CreateObject("YouWin", ui);
    card->SetActive(false);
    GameObject* play = runtime.CreateObject("Next", card);
    content::AddWinTiles(card, 85, play);
    // Set while the card is still off and the list not yet released, so the first filling already
    // uses it.
    card->GetComponent<WinPopupAds>()->random = 1;  // every tile a coin gift
    loader->isListAppLoaded = true;
    GameObject* tile = card->FindDescendant("PromotedApps/App0");
    auto* image = tile->FindChild("Image")->GetComponent<engine::UIImage>();
    card->SetActive(true);
    for (int i = 0; i < 240; ++i) runtime.Step(1.0f / 60);
    ASSERT_TRUE(tile->activeSelf());
    ASSERT_FLOAT_EQ(image->color.a, 1) << "the gift shows";
    // The card again, as after the next win.
    card->SetActive(false);
    card->SetActive(true);
    // The second opening is watched frame by frame. Frame 12 is the thirteenth step, about 0.22
    // seconds in, when the picture must have faded out. The play button has to keep its scale for
    // the first 100 frames, about 1.7 seconds, and pop within the 50 that remain.
    float smallest = 1;
    for (int i = 0; i < 150; ++i) {
        runtime.Step(1.0f / 60);
        if (i == 12) {
            EXPECT_LT(image->color.a, 0.05f) << "the old picture still shows";
        }
        if (i < 100) {
            EXPECT_FLOAT_EQ(play->localScale.x, 1) << "frame " << i;
        }
        smallest = std::min(smallest, play->localScale.x);
    }
    EXPECT_LT(smallest, 1) << "the play button never popped up";
    // Together with the nearly transparent value at frame 12, this shows that the picture went out
    // and came back, not that it stayed on throughout.
    EXPECT_FLOAT_EQ(image->color.a, 1) << "the refilled tile shows its gift";
    EXPECT_TRUE(tile->activeSelf());
}

TEST_F(TilesTest, AGiftIsTakenOnce) {
    Build(4, true);
    for (int i = 0; i < 4; ++i) {
        // Gifts are rolled at random, so the test looks for the first tile that gives coins and
        // passes over the others.
        if (Caption(i).find("Coin") == std::string::npos) continue;
        // Skips the "X"; stoi then reads the digits and stops at the first character after them,
        // so a caption beginning "X25 " gives 25.
        const int amount = std::stoi(Caption(i).substr(1));
        const int before = Coins();
        auto* button = Tile(i)->GetComponent<engine::UIButton>();
        // Two clicks with no frame between them catch a gift that is only marked as taken by a
        // later update. The third click, a second later, catches one that becomes available again
        // after its animation.
        button->Click();
        button->Click();
        Seconds(1);
        button->Click();
        Seconds(1);
        EXPECT_EQ(Coins(), before + amount);
        return;
    }
    // A roll without coins is possible and proves nothing either way, so the test is skipped and
    // not failed.
    GTEST_SKIP() << "no coin gift in this roll";
}

TEST(AppLinks, TilesOpenOnlyStoreLinksOfRealPackages) {
    // The flag chooses between the store app's own scheme and the web page. A name that is no
    // valid package gives an empty link in place of being pasted in, so "com.x&id=evil" cannot add
    // a second id to the query.
    EXPECT_EQ(AppTilesPanel::GetAppLink("com.example.game", true),
              "market://details?id=com.example.game");
    EXPECT_EQ(AppTilesPanel::GetAppLink("com.example.game", false),
              "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(AppTilesPanel::GetAppLink("javascript:alert(1)", true), "");
    EXPECT_EQ(AppTilesPanel::GetAppLink("com.x&id=evil", true), "");
}

TEST(AppIcons, OnlySmallImagesBecomeSprites) {
    const App app{1, "A", "com.example.a", "", 1};
    std::string sprite, error;
    EXPECT_FALSE(MakeIconSprite("GIF89a......................", app, &sprite, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
    // A header claiming 100000 x 100000 pixels is refused before anything is decoded.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0", 24);
    // The bytes 00 01 86 A0 are a big-endian 65536 + 134 * 256 + 160 = 100000. The string needs
    // its length of 24 spelled out, because the zero bytes would otherwise end it early.
    EXPECT_FALSE(MakeIconSprite(huge, app, &sprite, &error));
    EXPECT_NE(error.find("100000x100000"), std::string::npos) << error;
    // This header claims a modest 16 x 16 pixels, so it passes the size check, but the data stops
    // right after the dimensions and decoding has to fail.
    std::string cut("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
    EXPECT_FALSE(MakeIconSprite(cut, app, &sprite, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

}  // namespace

namespace {

// Paints a plain picture of the given size and returns it as an encoded PNG, so that the size
// limits are tried on files that are valid in every other way.
std::string Png(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0.5, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string out;
    // Cairo hands over the encoded bytes in pieces, and the callback appends each to the string
    // passed as its closure. It captures nothing, which is what lets it convert to the C function
    // pointer cairo takes.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// Icons come from the same untrusted server as the feed: only a small PNG or JPEG is shown,
// and a tile whose icon fails keeps no picture and says why in the log.
TEST(AppIcons, OnlyASmallImageFromAQuickServerIsShown) {
    ads_test::FeedServer server;
    ASSERT_TRUE(server.Running());
    server.Put("good.png", Png(64, 64));
    server.Put("good.jpg", ads_test::Jpeg(64, 64));
    server.Put("big.jpg", ads_test::Jpeg(520, 64));
    server.Put("big.png", Png(600, 600));
    // The name ends in .png but the content is HTML, so the refusal has to come from looking at
    // the bytes.
    server.Put("page.png", "<html>not an image</html>");
    // A picture that would be accepted from a quick server, which leaves the delay as the only
    // reason to refuse it.
    server.Put("slow-icon.png", Png(64, 64));
    const struct {
        const char* name;
        std::string icon;
        bool shown;
        const char* said;
        // Real seconds: long enough for a TLS download on a busy machine, but for the
        // server that answers only after five.
        double timeout = 10;
    } cases[] = {
        {"a small PNG", server.Url("good.png"), true, ""},
        {"a small JPEG", server.Url("good.jpg"), true, ""},
        {"a JPEG of too many pixels", server.Url("big.jpg"), false, "520x64 pixels"},
        {"too many pixels", server.Url("big.png"), false, "600x600 pixels"},
        {"not an image", server.Url("page.png"), false, "not a PNG"},
        {"too many bytes", server.Url("huge"), false, "too large"},
        {"a slow server", server.Url("slow-icon.png"), false, "timed out", 1},
        {"another scheme", "file:///etc/passwd", false, "only https"},
    };
    std::vector<std::string> said;
    // One sink serves all the cases. It fills said by reference, and said is cleared at the start
    // of each case so that an earlier message cannot satisfy a later check.
    const int sink =
        engine::Log::AddSink([&](const engine::LogLine& l) { said.push_back(l.message); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
        engine::SettingsStore::Current().SetInt("aaaa", 1);
        auto* loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
        // The server has a certificate of its own, so the loader is given that as its CA file;
        // plain http would be no way round it, as only https is accepted.
        loader->caFile = server.CertFile();
        loader->timeoutSeconds = c.timeout;
        loader->appdata.listApp.push_back({1, "Icon", "com.example.icon", c.icon, 1});
        loader->isListAppLoaded = true;
        GameObject* ui = runtime.CreateObject("UI");
        ui->AddComponent<engine::Canvas>();
        GameObject* menu = runtime.CreateObject("MainMenu", ui);
        content::AddMainMenuTiles(menu, 245);
        // Has to come before the first frame, since a gift in the tile would leave the icon
        // untested.
        menu->GetComponent<MainMenuAds>()->random = 1 << 30;  // no gifts
        // Called on the spot, this steps frames until the tile has finished or the log holds an
        // "icon of" message. The download runs on the real clock, hence the short sleep in each
        // turn and the 30-second deadline. It returns null if neither happens in time, which the
        // checks below report as a failure.
        auto* item = [&]() -> appaditem* {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until) {
                runtime.Step(1.0f / 60);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                GameObject* tile = menu->FindDescendant("PromotedApps/App0");
                auto* it = tile ? tile->GetComponent<appaditem>() : nullptr;
                const bool failed = std::any_of(said.begin(), said.end(), [](const std::string& m) {
                    return m.find("icon of") != std::string::npos;
                });
                if (it && (it->animDone || failed)) return it;
            }
            return nullptr;
        }();
        if (c.shown) {
            ASSERT_TRUE(item);
            EXPECT_FALSE(item->getImg().empty());
        } else {
            ASSERT_TRUE(item) << "the icon routine never gave up";
            // Waiting for the end is not enough: a refused icon must leave the tile without a
            // picture, and the log must give the reason expected for this case.
            EXPECT_TRUE(item->getImg().empty());
            const bool found = std::any_of(said.begin(), said.end(), [&](const std::string& m) {
                return m.find(c.said) != std::string::npos;
            });
            EXPECT_TRUE(found) << c.said;
        }
    }
    engine::Log::RemoveSink(sink);
}

}  // namespace

namespace {

// The exit page's item stays hidden until the feed has an app; then it names one and
// opens its store page.
TEST(ExitAdvert, ShowsAnAppOnceTheFeedHasOneAndOpensItsStorePage) {
    engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
    std::vector<std::string> said;
    const int sink =
        engine::Log::AddSink([&](const engine::LogLine& l) { said.push_back(l.message); });
    auto* loader = runtime.CreateObject("LoadListAds")->AddComponent<LoadListAds>();
    GameObject* ui = runtime.CreateObject("UI");
    ui->AddComponent<engine::Canvas>();
    GameObject* panel = runtime.CreateObject("Exit", ui);
    GameObject* card = runtime.CreateObject("Card", panel);
    content::AddExitAdvert(panel, card, 172);
    auto* exit = panel->GetComponent<ExitApp>();
    // A few frames with no list loaded, so that the hidden item is the page's answer and not
    // merely its state before any update.
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);
    EXPECT_FALSE(exit->adItem->activeSelf());

    // The list arrives while the page is already up. The item must appear within three frames,
    // without the page being built or opened again.
    loader->appdata.listApp.push_back({1, "Farm Days", "com.example.farm", "", 1});
    loader->isListAppLoaded = true;
    for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60);
    ASSERT_TRUE(exit->adItem->activeSelf());
    EXPECT_EQ(exit->adName->text, "Farm Days");
    exit->adItem->GetComponent<engine::UIButton>()->Click();
    // The whole log line is compared, so a link with anything before or after it would not count.
    EXPECT_NE(std::find(said.begin(), said.end(), "open market://details?id=com.example.farm"),
              said.end());
    // The opener refuses these links by itself, whatever its caller checked: a script, a plain
    // http address and a local file.
    EXPECT_FALSE(OpenAppLink("javascript:alert(1)"));
    EXPECT_FALSE(OpenAppLink("http://example.com/"));
    EXPECT_FALSE(OpenAppLink("file:///etc/passwd"));
    // The vector said is destroyed before runtime, so the sink must be gone before the runtime's
    // teardown can log anything.
    engine::Log::RemoveSink(sink);
}

}  // namespace
