// Where the game looks for its data, and how a missing or broken file is reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "board/GameData.h"
#include "board/Level.h"
#include "content/BoardTemplates.h"
#include "engine/Runtime.h"
#include "tests/support/GameDataCheck.h"

namespace fs = std::filesystem;

namespace {

// An installed prefix, a source tree with its build folder, and a folder elsewhere.
struct Tree {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folders. The members below are built from root, so it has to stay declared first.
    fs::path root = fs::temp_directory_path() / ("match3-gamedata-" + std::to_string(::getpid()));
    fs::path prefix = root / "prefix", installedData = prefix / "share/match3";
    fs::path source = root / "src", build = source / "build/default";
    fs::path env = root / "env";
    Tree() {
        // Clears what an interrupted run with the same process id may have left. The installed
        // data folder is not created here, because its presence is what the cases vary.
        fs::remove_all(root);
        for (const fs::path& p : {prefix / "bin", source / "data", build, env})
            fs::create_directories(p);
    }
    // Removes everything with the object, also when a failed assertion leaves the test early.
    ~Tree() { fs::remove_all(root); }
};

// One row of the search table: the first three values after the name set up the surroundings, and
// found names the place that must win.
struct SearchCase {
    const char* name;
    bool installed;       // <prefix>/share/match3 exists
    const char* program;  // "prefix", "build" or "elsewhere"
    bool environment;     // $MATCH3_DATA_DIR is set
    const char* found;    // "installed", "env", "source" or "working"
};

// Found by GoogleTest through the type's namespace, so a failure shows the name of the case
// instead of its raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, TakesTheFirstPlaceThatHasTheData) {
    const SearchCase& c = GetParam();
    Tree t;
    if (c.installed) fs::create_directories(t.installedData);
    const std::string program = c.program;
    // All places are passed in as plain strings, so the search can be tested without touching the
    // real environment or the path of the running test.
    GameData::Places p;
    // None of these programs is created. Only the folder in the path tells the search whether it
    // is an installed copy or one from the build tree.
    p.executable = (program == "prefix"  ? t.prefix / "bin/match3"
                    : program == "build" ? t.build / "tests-board"
                                         : t.root / "elsewhere/match3")
                       .string();
    if (c.environment) p.environment = t.env.string();
    p.sourceTree = t.source.string();
    p.buildTree = t.build.string();
    const std::string found = c.found;
    // The result always ends in a slash. The last resort is the relative "data/", which depends on
    // the working folder.
    const std::string expected = found == "installed" ? t.installedData.string() + "/"
                                 : found == "env"     ? t.env.string() + "/"
                                 : found == "source"  ? (t.source / "data").string() + "/"
                                                      : "data/";
    EXPECT_EQ(GameData::Search(p).directory, expected);
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(
    GameData, Search,
    ::testing::Values(
        // The installed copy comes first, even over the environment.
        SearchCase{"InstalledBeforeEverything", true, "prefix", true, "installed"},
        SearchCase{"EnvironmentWithoutAnInstall", false, "prefix", true, "env"},
        SearchCase{"EnvironmentBeforeTheSourceTree", false, "build", true, "env"},
        SearchCase{"SourceTreeFromItsBuildFolder", false, "build", false, "source"},
        // A program copied out of its build folder does not read that source tree.
        SearchCase{"CopiedProgramUsesTheWorkingFolder", false, "elsewhere", false, "working"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program does run from the build folder, but being in the right tree is not enough: the data
// folder must exist, or the search goes on to the working folder.
TEST(GameData, ASourceTreeWithoutDataIsPassedOver) {
    Tree t;
    fs::remove_all(t.source / "data");
    GameData::Places p;
    p.executable = (t.build / "match3").string();
    p.sourceTree = t.source.string();
    p.buildTree = t.build.string();
    EXPECT_EQ(GameData::Search(p).directory, "data/");
}

TEST(GameData, FaultsAreReportedOnceAndForgottenWithTheFolder) {
    // The directory and the list of faults are static, so each test that sets them ends with
    // SetDirectory("") to leave nothing behind for the next one.
    GameData::SetDirectory("/nowhere/a");
    GameData::ReportFault("/nowhere/a/tables/mixes.json: cannot be read");
    GameData::ReportFault("/nowhere/a/tables/mixes.json: cannot be read");
    GameData::ReportFault("/nowhere/a/levels: no level could be read");
    // Three reports leave two faults, since the same text is kept only once.
    EXPECT_EQ(GameData::Faults().size(), 2u);
    const std::string report = GameData::FaultReport();
    // The report has to help a player on its own: it names the folder with its closing slash, how
    // that folder was chosen, each fault, and the variable that points the game elsewhere.
    EXPECT_NE(report.find("/nowhere/a/ (set by the program)"), std::string::npos) << report;
    EXPECT_NE(report.find("mixes.json: cannot be read"), std::string::npos) << report;
    EXPECT_NE(report.find("MATCH3_DATA_DIR"), std::string::npos) << report;

    GameData::SetDirectory("/nowhere/a");  // the same folder keeps them
    EXPECT_EQ(GameData::Faults().size(), 2u);
    // Changing to another folder drops the faults, and without faults the report is empty.
    GameData::SetDirectory("");
    EXPECT_TRUE(GameData::Faults().empty());
    EXPECT_EQ(GameData::FaultReport(), "");
}

// The board's fixtures stop with the loaders' reasons instead of crashing on empty
// tables later.
TEST(GameData, TablesAndLevelsThatDoNotLoadStopAFixture) {
    Tree t;
    fs::create_directories(t.env / "tables");
    // The text breaks off inside an object, so the file can be read but not parsed. The other
    // tables and the levels are absent, which gives both kinds of fault in one run.
    std::ofstream(t.env / "tables/chipInfos.json") << "[{";
    GameData::SetDirectory(t.env.string());
    {
        // The runtime lives in a block of its own and is gone before the directory is reset below.
        engine::Runtime runtime(nullptr, 1);
        content::CreateBoardObjects(runtime);
        content::LoadLevels();
        try {
            testsupport::RequireGameData();
            // Reached only if RequireGameData returns instead of throwing.
            ADD_FAILURE() << "the fixture went on";
        } catch (const std::runtime_error& e) {
            const std::string why = e.what();
            // One exception must carry all four reasons, so that a broken data folder can be
            // mended in one go and not one file at a time.
            for (const char* said :
                 {"tables/chipInfos.json: is not valid JSON",
                  "tables/combinations.json: cannot be read", "tables/mixes.json: cannot be read",
                  "levels: no level could be read"})
                EXPECT_NE(why.find(said), std::string::npos) << why;
        }
    }
    GameData::SetDirectory("");
}

}  // namespace
