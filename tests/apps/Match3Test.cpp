// The game program started as a player starts it: from any folder, with data that may
// be missing or broken, and with command lines it cannot carry out.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/apps/RunProgram.h"

namespace fs = std::filesystem;
using apptest::RunOptions;
using apptest::RunProgram;
using apptest::TempFolder;

namespace {

const std::string kGame = MATCH3_GAME;
const std::string kData = MATCH3_SOURCE_DIR "/data";

// A copy of the game's data that a case can then damage.
void CopyData(const fs::path& to) {
    fs::copy(kData, to, fs::copy_options::recursive);
}

RunOptions From(const std::string& folder, std::optional<std::string> dataDir = std::nullopt) {
    RunOptions o;
    o.workingFolder = folder;
    o.environment["MATCH3_DATA_DIR"] = dataDir;
    return o;
}

}  // namespace

TEST(Match3Program, PlaysALevelFromAnyWorkingFolder) {
    TempFolder elsewhere("elsewhere");
    for (const std::string& folder : {std::string("/"), elsewhere.str()}) {
        SCOPED_TRACE(folder);
        apptest::Outcome run;
        const auto dump = apptest::DumpOfLevel(kGame, 4, From(folder), &run);
        ASSERT_TRUE(dump.is_object()) << run.err;
        EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
        EXPECT_EQ(dump["page"], "Field");
        EXPECT_EQ(dump["session"]["level"], 4);
        EXPECT_EQ(dump["session"]["isPlaying"], true);
        EXPECT_FALSE(dump["board"]["slots"].empty());
    }
}

struct RefusedStart {
    const char* name;
    std::vector<std::string> args;
    // Damage done to a copy of the data; nullptr runs on the real data.
    void (*damage)(const fs::path& data);
    std::vector<std::string> said;  // each must be in the message
};

void PrintTo(const RefusedStart& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public ::testing::TestWithParam<RefusedStart> {};

// Each ends at once with status 2 and a message naming what is wrong, instead of a
// loading page that waits for ever.
TEST_P(Refused, EndsWithStatusTwoAndSaysWhy) {
    const RefusedStart& c = GetParam();
    TempFolder folder(c.name);
    std::optional<std::string> dataDir;
    if (c.damage) {
        const fs::path data = folder.path() / "data";
        CopyData(data);
        c.damage(data);
        dataDir = data.string();
    }
    std::vector<std::string> args = {"--headless", "--frames", "600"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunProgram(kGame, args, From(folder.str(), dataDir));
    EXPECT_EQ(r.status, 2) << r.err;
    for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Match3Program, Refused,
    ::testing::Values(
        RefusedStart{
            "NoSuchLevel", {"--level", "400"}, nullptr, {"there is no level 400", "1 to 321"}},
        RefusedStart{"NoSuchLevelForAPage",
                     {"--level", "400", "--page", "YouWin"},
                     nullptr,
                     {"there is no level 400"}},
        RefusedStart{"EmptyDataFolder",
                     {"--level", "1"},
                     [](const fs::path& d) {
                         fs::remove_all(d);
                         fs::create_directories(d);
                     },
                     {"tables/chipInfos.json: cannot be read", "levels: no level could be read",
                      "MATCH3_DATA_DIR"}},
        RefusedStart{"MainMenuWithoutTheMixTable",
                     {},
                     [](const fs::path& d) { fs::remove(d / "tables" / "mixes.json"); },
                     {"tables/mixes.json: cannot be read"}},
        RefusedStart{"BrokenChipTable",
                     {"--level", "2"},
                     [](const fs::path& d) {
                         std::ofstream(d / "tables" / "chipInfos.json") << "[{\"name\": ";
                     },
                     {"tables/chipInfos.json: is not valid JSON"}},
        RefusedStart{"LevelThatDidNotLoad",
                     {"--level", "3"},
                     [](const fs::path& d) {
                         std::ofstream(d / "levels" / "003.json") << R"({"colorCount": 9})";
                     },
                     {"level 3 cannot be played"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pixels of a PNG, empty when it cannot be read.
std::vector<unsigned char> Pixels(const fs::path& png, int* width = nullptr) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    std::vector<unsigned char> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        out.assign(data,
                   data + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
        if (width) *width = cairo_image_surface_get_width(s);
    }
    cairo_surface_destroy(s);
    return out;
}

// A screenshot waits for the page the command line opens on: the board of --level has
// slid in and settled, so one frame later and half a second later it looks the same,
// and nothing of the loading page is left.
TEST(Match3Program, AScreenshotWaitsForThePageAskedFor) {
    TempFolder folder("screenshot");
    auto shoot = [&](const std::vector<std::string>& options, const std::string& name) {
        const fs::path png = folder.path() / name;
        std::vector<std::string> args = {"--screenshot", png.string(), "--size", "270x480"};
        args.insert(args.end(), options.begin(), options.end());
        const auto r = RunProgram(kGame, args, From(folder.str()));
        EXPECT_EQ(r.status, 0) << r.err;
        return Pixels(png);
    };
    const auto soon = shoot({"--level", "3", "--frames", "1"}, "soon.png");
    const auto later = shoot({"--level", "3", "--frames", "30"}, "later.png");
    const auto loading = shoot({"--page", "Loading", "--frames", "1"}, "loading.png");
    ASSERT_FALSE(soon.empty());
    ASSERT_EQ(soon.size(), later.size());
    EXPECT_TRUE(soon == later) << "the board still moved after its page was up";
    EXPECT_FALSE(soon == loading);
}
