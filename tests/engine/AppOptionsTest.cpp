/*
 * Checks how the static option table parses arguments, words its refusals and prints its help. The
 * fixture empties the table, registers one flag and one option with a value, and empties the table
 * again at the end, since static state would otherwise carry over into the next test. Each test
 * then reads the outcome from the table, the error string or the number stored by the callback.
 */
#include <gtest/gtest.h>

#include "engine/AppOptions.h"

using namespace engine;

namespace {

struct AppOptionsFixture : ::testing::Test {
    int level = 0;
    AppOptionsFixture() {
        AppOptions::Reset();
        AppOptions::Register("--headless", false, "run without a window");
        AppOptions::Register("--level", true, "N  start level N", [this](const std::string& v) {
            // False makes Parse fail with the bad-value message. The empty check is needed because
            // find_first_not_of finds nothing in "", and std::stoi would then throw.
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
            level = std::stoi(v);
            return true;
        });
    }
    ~AppOptionsFixture() override { AppOptions::Reset(); }
};

TEST_F(AppOptionsFixture, ParsesFlagsAndValuesInBothForms) {
    std::string error;
    ASSERT_TRUE(AppOptions::Parse({"--headless", "--level", "12"}, error)) << error;
    EXPECT_TRUE(AppOptions::Has("--headless"));
    EXPECT_EQ(AppOptions::Value("--level"), "12");
    EXPECT_EQ(level, 12);
    ASSERT_TRUE(AppOptions::Parse({"--level=3"}, error)) << error;
    EXPECT_EQ(level, 3);
    EXPECT_FALSE(AppOptions::Value("--page"));
}

TEST_F(AppOptionsFixture, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate (see --help)"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "x"}, "bad value for --level: \"x\""},
        {{"--headless=1"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AppOptionsFixture, HelpListsOptionsWithTheirValueNames) {
    const std::string help = AppOptions::HelpText();
    // Descriptions start at column 24 in both lines: 2 + 10 + 12 for the flag, 2 + 9 + 13 once the
    // value name N is added.
    EXPECT_NE(help.find("  --headless            run without a window\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("  --level N             start level N\n"), std::string::npos) << help;
}

}  // namespace
