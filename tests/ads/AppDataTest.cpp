/*
 * Tables of inputs and expected answers for the rules an app from the feed has to meet. Package
 * names, icon addresses, printable text and cutting to length are each checked alone, then
 * IsAcceptable is checked on whole apps together with the reason it gives. Length limits are tried
 * on both sides where a limit constant is at hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AppData.h"

namespace {

TEST(AppRules, PackageNames) {
    const struct {
        const char* package;
        bool ok;
    } cases[] = {
        {"com.example.game", true},
        {"a.b", true},
        {"com.Example_2.x9", true},
        {"game", false},       // one part
        {"com..game", false},  // an empty part
        {".com.game", false},
        {"com.game.", false},
        {"com.9game", false},  // a part starting with a digit
        {"com._game", false},
        {"com.ex ample", false},
        {"com.example&referrer=x", false},
        {"com.example/../../x", false},
        {"com.примеры.game", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AppRules::IsPackageName(c.package), c.ok) << c.package;
    // The two characters of "a." plus kMaxPackageBytes - 2 more make exactly the limit, which is
    // allowed; the next line goes one byte over.
    EXPECT_TRUE(AppRules::IsPackageName("a." + std::string(AppRules::kMaxPackageBytes - 2, 'b')));
    EXPECT_FALSE(AppRules::IsPackageName("a." + std::string(AppRules::kMaxPackageBytes - 1, 'b')));
}

TEST(AppRules, OnlyHttpsAddressesAreDownloaded) {
    const struct {
        const char* address;
        bool ok;
    } cases[] = {
        {"https://cdn.example.com/icon.png", true},
        {"HTTPS://cdn.example.com/icon.png", true},
        {"https://127.0.0.1:8443/i?x=1", true},
        {"http://cdn.example.com/icon.png", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://@evil", false},
        {"https://cdn.example.com/a b.png", false},
        {"https://cdn.example.com/\x01.png", false},
        {"https://cdn.example.com/\xc3\xa9.png", false},
        {"icon_animal", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AppRules::IsHttpsAddress(c.address), c.ok) << c.address;
    const std::string longest = "https://a/" + std::string(AppRules::kMaxIconBytes - 10, 'x');
    EXPECT_TRUE(AppRules::IsHttpsAddress(longest));
    EXPECT_FALSE(AppRules::IsHttpsAddress(longest + "x"));
}

TEST(AppRules, NamesAreCutToWholeCharacters) {
    // The limit counts characters, not bytes: two characters of the Japanese name are six bytes.
    // Spaces at the ends are dropped even when nothing needs cutting, as "  Pop  " shows.
    const struct {
        const char* text;
        size_t characters;
        const char* cut;
    } cases[] = {
        {"Bubble Pop", 20, "Bubble Pop"},
        {"Bubble Pop", 6, "Bubble"},
        {"Bubble Pop", 7, "Bubble"},  // the trailing space goes
        {"  Pop  ", 20, "Pop"},
        {"Жук и ёж", 3, "Жук"},  // two bytes a character
        {"猫の森", 2, "猫の"},
        {"a😀b", 2, "a😀"},  // four bytes
        {"", 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AppRules::CutToCharacters(c.text, c.characters), c.cut);
}

TEST(AppRules, PrintableText) {
    const struct {
        // A std::string and not a char pointer, because one case holds a zero byte in the middle
        // and needs its length of 8 given explicitly.
        std::string text;
        bool ok;
    } cases[] = {
        {"Bubble Pop", true},
        {"Жук и ёж 😀", true},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0byte", 8), false},
        {"del\x7f", false},
        {"\xc2\x85", false},          // a C1 control
        {"\xe2\x80\xa8", false},      // the line separator
        {"\xc3", false},              // a cut sequence
        {"\xc0\xaf", false},          // an overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xff", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AppRules::IsPrintableText(c.text), c.ok) << c.text;
}

TEST(AppRules, AnAppMustHaveAShortNameAStorePackageAndAPlainIcon) {
    const App good{1, "Bubble Pop", "com.example.bubbles", "https://cdn.example.com/b.png", 1};
    // The reason is optional, so a caller that wants only the answer may pass null.
    EXPECT_TRUE(AppRules::IsAcceptable(good, nullptr));
    const struct {
        const char* name;
        App app;
        const char* why;
    } cases[] = {
        {"empty name", {1, "", "com.a.b", "", 1}, "empty"},
        {"long name", {1, std::string(21, 'n'), "com.a.b", "", 1}, "longer than a tile"},
        {"control in name", {1, "a\nb", "com.a.b", "", 1}, "printable"},
        {"bad package", {1, "n", "com", "", 1}, "package"},
        {"icon with a space", {1, "n", "com.a.b", "https://a/ b", 1}, "icon"},
        {"icon too long",
         {1, "n", "com.a.b", std::string(AppRules::kMaxIconBytes + 1, 'i'), 1},
         "too long"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(AppRules::IsAcceptable(c.app, &why)) << c.name;
        // The fragment ties the refusal to the rule meant. The overlong icon is a run of letters
        // with no scheme at all, and the reason must still be its length.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

}  // namespace
