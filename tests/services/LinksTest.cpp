// Links open only when they are https, through the opener; others are left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "services/Links.h"

namespace {

// The opener belongs to a game.
struct LinksTest : ::testing::Test {
    engine::Runtime runtime{std::make_unique<engine::HeadlessBackend>()};
};

TEST_F(LinksTest, OnlyHttpsAddressesAreOpened) {
    std::vector<std::string> opened;
    // The opener is static and this one refers to a local list, so it has to be cleared before the
    // test returns.
    Links::opener = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // The scheme matches in either case, a host must follow it, and white space is refused
    // wherever it stands, even at the ends.
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/match3", true},
        {"HTTPS://example.org", true},
        {"http://example.org", false},
        {"market://details?id=match3", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n", false},
        {" https://example.org", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(Links::Open(c.url), c.opens) << c.url;
        // A refused address must not reach the opener at all; an accepted one reaches it exactly
        // once.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    // The address is well formed, so its 3020 characters are the only reason to refuse it.
    EXPECT_FALSE(Links::Open("https://example.org/" + std::string(3000, 'a'))) << "too long";
    Links::opener = nullptr;
}

TEST_F(LinksTest, AnOpenerThatFailsIsReported) {
    // The address itself is acceptable, so the false can only come from the opener.
    Links::opener = [](const std::string&) { return false; };
    EXPECT_FALSE(Links::Open("https://example.org"));
    Links::opener = nullptr;
}

TEST_F(LinksTest, AddressesAreSettings) {
    auto store = engine::SettingsStore::CreateInMemory();
    engine::SettingsStore::SetCurrent(store);
    EXPECT_EQ(Links::Setting(Links::kStoreLink), "");
    // The setting is read from the store on request, so a changed value shows at once.
    store->SetString(Links::kStoreLink, "https://example.org/rate");
    EXPECT_EQ(Links::Setting(Links::kStoreLink), "https://example.org/rate");
    engine::SettingsStore::SetCurrent(nullptr);
}

}  // namespace
