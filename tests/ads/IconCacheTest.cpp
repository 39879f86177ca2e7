// The icons of the day's feed kept in the settings store: a kept icon comes back as a
// small PNG the icon reader takes, only for its own address and day; a broken one is
// forgotten. In the real game a start on the same day shows the icons without
// downloading them again.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AppData.h"
#include "ads/IconCache.h"
#include "ads/IconImage.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "tests/ads/FeedServer.h"
#include "tests/support/GameScript.h"

namespace {

// A picture of `w` by `h` pixels, red on the left half and blue on the right.
std::shared_ptr<cairo_surface_t> Picture(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, w / 2.0, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, w / 2.0, 0, w / 2.0, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    return {s, cairo_surface_destroy};
}

struct IconCacheFixture : ::testing::Test {
    engine::Runtime runtime;
    App app{7, "Bubble Pop", "com.example.bubbles", "https://example.org/icons/bubbles.png", 1};

    void SetUp() override {
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    }
    engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }
};

TEST_F(IconCacheFixture, AKeptIconComesBackSmallForItsAddressAndDay) {
    IconCache::Store(app, 12, Picture(300, 200).get());
    const auto bytes = IconCache::Load(app, 12);
    ASSERT_TRUE(bytes);
    std::string error;
    const IconPicture back = DecodeIcon(*bytes, 512, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(cairo_image_surface_get_width(back.get()), IconCache::kPixels);
    EXPECT_EQ(cairo_image_surface_get_height(back.get()), 85) << "its shape kept";
    // Still red on the left and blue on the right.
    const auto* data = cairo_image_surface_get_data(back.get());
    const int stride = cairo_image_surface_get_stride(back.get());
    const auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    };
    EXPECT_EQ(pixel(10, 40) & 0xffffff, 0xff0000u);
    EXPECT_EQ(pixel(118, 40) & 0xffffff, 0x0000ffu);

    // A small icon keeps its size.
    IconCache::Store(app, 12, Picture(64, 64).get());
    const IconPicture small = DecodeIcon(*IconCache::Load(app, 12), 512, &error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(cairo_image_surface_get_width(small.get()), 64);
}

TEST_F(IconCacheFixture, NothingIsKeptForAnotherDayOrAnotherAddress) {
    IconCache::Store(app, 12, Picture(64, 64).get());
    EXPECT_FALSE(IconCache::Load(app, 13)) << "the next day's feed may have a new icon";
    App moved = app;
    moved.icon = "https://example.org/icons/bubbles-2.png";
    EXPECT_FALSE(IconCache::Load(moved, 12));
    EXPECT_TRUE(IconCache::Load(app, 12)) << "kept until its own icon replaces it";
}

TEST_F(IconCacheFixture, WhatIsNoKeptIconIsForgotten) {
    const std::string key = IconCache::KeyOf(app.icon);
    const struct {
        const char* what;
        std::string value;
        bool forgotten;
    } cases[] = {
        {"not Base64", "12 " + app.icon + " ***", true},
        {"empty", "12 " + app.icon + " ", true},
        {"too long", "12 " + app.icon + " " + std::string(IconCache::kMaxTextBytes + 4, 'A'), true},
        {"no day", app.icon, false},
        {"a day that is no number", "x " + app.icon + " QUJD", false},
    };
    for (const auto& c : cases) {
        Store().SetString(key, c.value);
        EXPECT_FALSE(IconCache::Load(app, 12)) << c.what;
        EXPECT_EQ(!Store().HasKey(key), c.forgotten) << c.what;
    }
}

TEST_F(IconCacheFixture, TheKeysStayFew) {
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(IconCache::KeyOf("https://example.org/" + std::to_string(i)).rfind("AppIcon_", 0),
                  0u);
    std::set<std::string> keys;
    for (int i = 0; i < 500; ++i)
        keys.insert(IconCache::KeyOf("https://example.org/" + std::to_string(i)));
    EXPECT_LE(keys.size(), IconCache::kSlots);
    EXPECT_EQ(IconCache::KeyOf(app.icon), IconCache::KeyOf(app.icon));
}

}  // namespace

// Three starts on one save and one day: the first run's tiles are all gifts; the
// second shows the icons of its advert tiles, downloaded and kept; the third shows them
// though the server has no icons any more.
TEST(IconCacheInGame, ALaterStartOfTheDayShowsTheKeptIcons) {
    ads_test::FeedServer server;
    ASSERT_TRUE(server.Running());
    engine::Image red;
    red.width = red.height = 96;
    red.rgba.assign(96 * 96 * 4, 0);
    for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    server.Put("icon.png", engine::SpriteLibrary::EncodePng(red));
    std::string apps;
    for (int i = 1; i <= 6; ++i)
        apps += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) +
                R"(, "name1": "App )" + std::to_string(i) + R"(", "packageName": "com.example.a)" +
                std::to_string(i) + R"(", "icon": ")" + server.Url("icon.png") +
                R"(", "priority": 1})";
    server.Put("feed.json", R"({"appsads": [)" + apps + "]}");
    game_test::GameScript game;
    const std::vector<std::string> options = {
        "--feed", server.Url("feed.json"), "--feed-ca", server.CertFile(), "--seed", "3"};
    const char* script = "until-page MainMenu\nwait 1800\ndump menu.json\n";
    ASSERT_EQ(game.Play(script, options).status, 0);
    const game_test::ScriptOutcome second = game.Play(script, options);
    ASSERT_EQ(second.status, 0) << second.errors;
    const std::string key = IconCache::KeyOf(server.Url("icon.png"));
    const auto kept = second.Dump("menu.json")["profile"];
    ASSERT_TRUE(kept.contains(key)) << "the second run keeps the icon it downloaded";

    server.Put("icon.png", "");  // the server has lost its icons
    const game_test::ScriptOutcome third = game.Play(script, options);
    ASSERT_EQ(third.status, 0) << third.errors;
    EXPECT_EQ(third.errors.find("the icon of"), std::string::npos)
        << "no icon was downloaded (or refused): " << third.errors;
    EXPECT_EQ(third.Dump("menu.json")["profile"][key], kept[key]);
}
