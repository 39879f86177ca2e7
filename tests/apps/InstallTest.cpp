// `cmake --install` into a fresh prefix gives a game that plays from any folder on the
// data installed beside it, with its desktop entry and icon where desktops look.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/apps/RunProgram.h"

namespace fs = std::filesystem;
using apptest::RunOptions;
using apptest::RunProgram;
using apptest::TempFolder;

namespace {

// Installed once for the whole suite: copying the programs is the slow part.
class Installed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new TempFolder("prefix");
        const auto r =
            RunProgram(MATCH3_CMAKE, {"--install", MATCH3_BUILD_DIR, "--prefix", prefix_->str()});
        installLog_ = new std::string(r.out + r.err);
        installed_ = r.status == 0;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        delete installLog_;
        prefix_ = nullptr;
        installLog_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

    static fs::path Prefix() { return prefix_->path(); }
    // From the root folder, with nothing in the environment pointing at the data.
    static RunOptions FromRoot() {
        RunOptions o;
        o.workingFolder = "/";
        o.environment["MATCH3_DATA_DIR"] = std::nullopt;
        return o;
    }

  private:
    static inline TempFolder* prefix_ = nullptr;
    static inline std::string* installLog_ = nullptr;
    static inline bool installed_ = false;
};

// Width and height from a PNG's header; {0, 0} when it is no PNG.
std::pair<int, int> PngSize(const fs::path& p) {
    const std::string bytes = apptest::ReadAll(p);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto word = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

}  // namespace

TEST_F(Installed, PutsEachFileInItsPlace) {
    for (const char* file : {"bin/match3", "bin/match3-sim", "share/match3/tables/chipInfos.json",
                             "share/match3/tables/combinations.json",
                             "share/match3/tables/mixes.json", "share/match3/levels/001.json",
                             "share/match3/levels/012.json", "share/applications/match3.desktop"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    const std::string desktop = apptest::ReadAll(Prefix() / "share/applications/match3.desktop");
    EXPECT_NE(desktop.find("\nExec=match3\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=match3\n"), std::string::npos) << desktop;
    const auto [w, h] = PngSize(Prefix() / "share/icons/hicolor/256x256/apps/match3.png");
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
}

TEST_F(Installed, PlaysFromTheRootFolder) {
    apptest::Outcome run;
    const auto dump = apptest::DumpOfLevel((Prefix() / "bin/match3").string(), 4, FromRoot(), &run);
    ASSERT_TRUE(dump.is_object()) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    EXPECT_EQ(dump["page"], "Field");
    EXPECT_EQ(dump["session"]["level"], 4);
    EXPECT_FALSE(dump["board"]["slots"].empty());

    const auto sim = RunProgram((Prefix() / "bin/match3-sim").string(),
                                {"play", "--level", "1", "--json"}, FromRoot());
    EXPECT_EQ(sim.status, 0) << sim.err;
    EXPECT_NE(sim.out.find("\"summary\""), std::string::npos) << sim.out;
}

TEST_F(Installed, KeepsTheSaveInTheXdgDataFolder) {
    TempFolder home("xdg-home");
    RunOptions options = FromRoot();
    options.environment["XDG_DATA_HOME"] = home.str();
    const auto r =
        RunProgram((Prefix() / "bin/match3").string(), {"--headless", "--frames", "120"}, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(home.path() / "match3/settings.sqlite3"));
}

// The installed copy reads its own data, not the source tree's: without its mix table
// it refuses to start and names the installed file.
TEST_F(Installed, ReadsTheDataInstalledBesideIt) {
    TempFolder copy("installed-copy");
    fs::copy(Prefix(), copy.path(), fs::copy_options::recursive);
    const fs::path missing = copy.path() / "share/match3/tables/mixes.json";
    fs::remove(missing);
    const auto r = RunProgram((copy.path() / "bin/match3").string(),
                              {"--headless", "--level", "1", "--frames", "300"}, FromRoot());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(missing.lexically_normal().string() + ": cannot be read"),
              std::string::npos)
        << r.err;
}
