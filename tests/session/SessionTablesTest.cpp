// The pattern table as authored, and how a match's shape picks its row.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "board/GameData.h"
#include "board/MixTable.h"
#include "engine/Untrusted.h"
#include "session/SessionAssistant.h"

namespace {

// Builds on the source folder compiled in as a macro, so the shipped tables are found whatever the
// working directory. An edit to those tables can therefore change the results of the tests below.
std::string TablePath(const char* name) {
    std::string path = MATCH3_SOURCE_DIR;
    path += "/data/tables/";
    return path + name;
}

// The name depends only on the process and the test, so a second call within one test overwrites
// the first file. A test must finish reading one text before it writes the next.
std::string WriteTemp(const std::string& text) {
    // ctest runs the tests of this file side by side, and other builds on the machine
    // may run them too: one file per process and test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "combinations_test_" +
                             std::to_string(::getpid()) + "_" + (test ? test->name() : "") +
                             ".json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A caller can open the path as soon as it is returned.
    std::ofstream(path) << text;
    return path;
}

// Sets only the shape flags and the count; the solution holds no chips, so it suits the table
// lookup but not the match routine.
SessionAssistant::Solution Shape(bool h, bool v, bool q, int count) {
    SessionAssistant::Solution s;
    s.h = h;
    s.v = v;
    s.q = q;
    s.count = count;
    return s;
}

// The chip the authored table leaves for a match of this shape ("" = none).
std::string ChipFor(const std::vector<SessionAssistant::Combinations>& rows,
                    const SessionAssistant::Solution& s) {
    // The search starts at the first row and stops at the first fit, so the caller must have
    // sorted the rows by priority. A negative index means that no row fits, as for a plain line of
    // three.
    const int row = FitCombination(rows, s);
    return row < 0 ? "" : ChipKindName(rows[row].chip);
}

}  // namespace

TEST(PatternTable, AuthoredRowsLoadInPriorityOrder) {
    std::string error;
    auto rows = SessionAssistant::LoadCombinations(TablePath("combinations.json"), &error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 9u);
    SessionAssistant::SortCombinations(*rows);
    // After sorting, priority equals index, so the nine rows must use 0 to 8 with no gap and no
    // duplicate. A new row needs its own number, and the expected size above must change with it.
    for (size_t i = 0; i < rows->size(); ++i) EXPECT_EQ((*rows)[i].priority, static_cast<int>(i));
    EXPECT_EQ(rows->back().chip, ChipKind::Ladybird);
    EXPECT_TRUE(rows->back().square);
}

TEST(PatternTable, ShapesPickTheirSpecialChip) {
    std::string error;
    auto rows = SessionAssistant::LoadCombinations(TablePath("combinations.json"), &error);
    ASSERT_TRUE(rows) << error;
    SessionAssistant::SortCombinations(*rows);
    struct Case {
        const char* what;
        bool h, v, q;
        int count;
        const char* chip;
    };
    // Counts are distinct chips: an L of two runs of three is 3 + 3 - 1 = 5, because the corner is
    // shared, and two squares side by side are 4 + 4 - 2 = 6. Both runs set at once is what
    // separates an L of five from a straight row of five.
    const Case cases[] = {
        {"row of three", true, false, false, 3, ""},
        {"column of three", false, true, false, 3, ""},
        {"row of four", true, false, false, 4, "HLineBomb"},
        {"column of four", false, true, false, 4, "VLineBomb"},
        {"row of five", true, false, false, 5, "UltraColorBomb"},
        {"column of five", false, true, false, 5, "UltraColorBomb"},
        {"row of six", true, false, false, 6, "RainbowHeart"},
        {"column of seven", false, true, false, 7, "RainbowHeart"},
        {"L of five", true, true, false, 5, "SimpleBomb"},
        {"T of six", true, true, false, 6, "CrossBomb"},
        {"cross of nine", true, true, false, 9, "CrossBomb"},
        {"square of four", false, false, true, 4, "Ladybird"},
        {"two squares", false, false, true, 6, "Ladybird"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChipFor(*rows, Shape(c.h, c.v, c.q, c.count)), c.chip) << c.what;
}

TEST(PatternTable, FitWalksOnFromARow) {
    std::vector<SessionAssistant::Combinations> rows(3);
    rows[0] = {0, ChipKind::CrossBomb, true, true, false, 5};
    rows[1] = {1, ChipKind::HLineBomb, true, false, false, 4};
    // A minimum count of 0 means the count can never rule this row out, so only its square flag
    // keeps a line from fitting.
    rows[2] = {2, ChipKind::Ladybird, false, false, true, 0};
    const auto line = Shape(true, false, false, 4);
    // Row 0 wants five chips and the line has four, so the search moves on to row 1, which wants a
    // horizontal run of at least four.
    EXPECT_EQ(FitCombination(rows, line), 1);
    EXPECT_EQ(FitCombination(rows, line, 2),
              -1);  // a square row never fits a line
    const auto l = Shape(true, true, false, 5);
    EXPECT_EQ(FitCombination(rows, l), 0);
    // The third argument is where the search starts, but the result is still an index into the
    // whole table: 1 here, not 0. Row 1 does not ask for a vertical run, yet having one does not
    // stop the L from fitting.
    EXPECT_EQ(FitCombination(rows, l, 1), 1);  // an L also holds a row
}

TEST(PatternTable, BadFilesNameTheRowAndTheField) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"{\"rows\": []}", "\"combinations\""},
        {"{\"combinations\": [{\"chip\": \"HLineBomb\", \"minCount\": \"four\"}]}",
         "row 0: \"minCount\""},
        {"{\"combinations\": [{\"priority\": 1}]}", "row 0: \"chip\""},
        {"{\"combinations\": [{\"chip\": \"HLineBomb\"}, {\"chip\": \"Rocket\"}]}",
         "row 1: \"Rocket\""},
        {"{\"combinations\": [{\"chip\": \"Ladybird\", \"square\": 1}]}",
         "\"square\" must be true or false"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the checks of
        // the next.
        std::string error;
        const std::string path = WriteTemp(c.text);
        EXPECT_FALSE(SessionAssistant::LoadCombinations(path, &error)) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // A file that does not exist is reported through the same error text as a malformed one, with
    // an empty result and no exception.
    EXPECT_FALSE(SessionAssistant::LoadCombinations(TablePath("no-such-table.json"), &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// Only the chip is given here, the one field whose absence is refused in the test above. A row
// that leaves out both directions asks for a horizontal and a vertical run, so a table row for a
// straight line has to say so.
TEST(PatternTable, AbsentFieldsTakeTheirDefaults) {
    std::string error;
    auto rows = SessionAssistant::LoadCombinations(
        WriteTemp("{\"combinations\": [{\"chip\": \"SimpleBomb\"}]}"), &error);
    ASSERT_TRUE(rows) << error;
    const auto& r = rows->front();
    EXPECT_EQ(r.priority, 0);
    EXPECT_TRUE(r.horizontal);
    EXPECT_TRUE(r.vertical);
    EXPECT_FALSE(r.square);
    EXPECT_EQ(r.minCount, 4);
}

// The three tables read text that may be damaged: each refuses hostile text with the
// file named, and a folder or an oversized file before reading a byte.
TEST(Tables, HostileTextIsRefusedByEveryReader) {
    using Reader = std::function<bool(const std::string& text, std::string* error)>;
    // The parsers return different types, so each is wrapped to report only success. They are
    // handed the text directly; the file name passed along serves to label the error.
    const std::pair<const char*, Reader> readers[] = {
        {"chipInfos.json",
         [](const std::string& t, std::string* e) {
             return SessionAssistant::ParseChipInfos(t, "chipInfos.json", e).has_value();
         }},
        {"combinations.json",
         [](const std::string& t, std::string* e) {
             return SessionAssistant::ParseCombinations(t, "combinations.json", e).has_value();
         }},
        {"mixes.json",
         [](const std::string& t, std::string* e) {
             return MixTable::Parse(t, "mixes.json", e).has_value();
         }},
    };
    // The brackets balance, so the text is well-formed JSON and its depth is the only reason to
    // refuse it. A parser that recursed once per level without a limit could run out of stack
    // here.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // 1e400 is beyond the largest double, about 1.8e308. These faults must be reported ahead of
    // any complaint about a table's own layout, since every reader gets every text, including
    // those written with another table's keys.
    const std::pair<std::string, const char*> texts[] = {
        {"[1e400]", "number too large to read at line 1, column"},
        {R"({"combinations": [1e400], "mixes": [1e400]})", "number too large"},
        {deep, "deeper than 32 levels"},
        {R"({"mixes": [], "mixes": []})", "gives the key \"mixes\" twice"},
    };
    for (const auto& [source, read] : readers)
        for (const auto& [text, says] : texts) {
            std::string error;
            EXPECT_FALSE(read(text, &error)) << source << ": " << text.substr(0, 80);
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file name.
            EXPECT_EQ(error.rfind(std::string(source) + ": ", 0), 0u) << error;
            EXPECT_NE(error.find(says), std::string::npos) << source << ": " << error;
        }
    // Numbers that would wrap round and names no kind has are refused, not cut.
    const std::pair<const char*, const char*> rows[] = {
        {R"({"combinations": [{"chip": "HLineBomb", "minCount": 4294967300}]})",
         "row 0: \"minCount\" must be an integer"},
        {R"({"combinations": [{"chip": "HLineBomb", "priority": -9223372036854775808}]})",
         "\"priority\" must be an integer"},
    };
    // 4294967300 is 2^32 + 4, so cut to 32 bits it would pass as a minimum count of 4. The
    // priority is -2^63, whose low 32 bits are all zero, so it would pass as priority 0.
    for (const auto& [text, says] : rows) {
        std::string error;
        EXPECT_FALSE(SessionAssistant::ParseCombinations(text, "combinations.json", &error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    std::string error;
    // The name has 100 characters, so this message covers names that are too long as well as empty
    // ones. Chip info rows are numbered from 1 in messages, while pattern rows are numbered from
    // 0.
    EXPECT_FALSE(SessionAssistant::ParseChipInfos(
        R"([{"name": ")" + std::string(100, 'x') + R"("}])", "chipInfos.json", &error));
    EXPECT_NE(error.find("row 1: \"name\" must be a non-empty text"), std::string::npos) << error;
}

// Each row's kind is read with the row, so the board never looks a name up; a name no
// chip kind has is refused there, naming the row, instead of making nothing later.
TEST(ChipKindTable, RowsCarryTheirKindAndUnknownNamesAreRefused) {
    std::string error;
    const auto rows = SessionAssistant::LoadChipInfos(TablePath("chipInfos.json"), &error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), ChipKindNames().size()) << "one row a kind";
    for (const auto& row : *rows) {
        EXPECT_NE(row.kind, ChipKind::None) << row.name;
        EXPECT_EQ(ChipKindName(row.kind), row.name);
    }
    // An unknown name, the name of the enum's own empty value, and a real kind in the wrong letter
    // case: names must match exactly.
    for (const char* name : {"Rocket", "None", "simplechip"}) {
        // The first row is valid, so the error has to point at row 2 and one good row does not
        // rescue the table.
        const std::string text =
            R"([{"name": "SimpleChip"}, {"name": ")" + std::string(name) + R"("}])";
        EXPECT_FALSE(SessionAssistant::ParseChipInfos(text, "chipInfos.json", &error)) << name;
        EXPECT_NE(
            error.find("chipInfos.json: row 2: \"" + std::string(name) + "\" is no chip kind"),
            std::string::npos)
            << error;
    }
}

TEST(Tables, AFolderOrAnOversizedFileIsNotRead) {
    const std::string folder =
        ::testing::TempDir() + "tables_test_folder_" + std::to_string(::getpid()) + ".json";
    std::filesystem::create_directories(folder);
    // One byte over the limit, the smallest size that must be refused.
    const std::string big = WriteTemp(std::string(engine::kMaxDataFileBytes + 1, ' '));
    for (const auto& [path, says] :
         {std::pair{folder, "is a folder"}, std::pair{big, "is larger than 1 MB"}}) {
        std::string error;
        EXPECT_FALSE(SessionAssistant::LoadChipInfos(path, &error));
        EXPECT_NE(error.find(path + ": " + says), std::string::npos) << error;
        EXPECT_FALSE(SessionAssistant::LoadCombinations(path, &error));
        EXPECT_NE(error.find(path + ": " + says), std::string::npos) << error;
        EXPECT_FALSE(SessionAssistant::LoadMixes(path, &error));
        EXPECT_NE(error.find(path + ": " + says), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

// Every game of a process takes its tables from one reading of the files; a file that
// changes is read again (a level designer's edit, a test's own folder), and a broken
// one is named.
TEST(Tables, AreSharedUntilAFileChanges) {
    const std::string before = GameData::Directory();
    const std::filesystem::path dir =
        ::testing::TempDir() + "tables_test_shared_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir / "tables");
    // All three tables are copied because the shared set is read from a single folder. Overwriting
    // lets the test run over files left in a folder of the same name.
    for (const char* name : {"chipInfos.json", "combinations.json", "mixes.json"})
        std::filesystem::copy_file(TablePath(name), dir / "tables" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    GameData::SetDirectory(dir.string());

    const ChipTables& shipped = SessionAssistant::SharedTables();
    EXPECT_TRUE(shipped.errors.empty());
    ASSERT_GT(shipped.mixes.size(), 1u);
    // The sizes are copied out because the call returns a reference to shared tables, which should
    // not be relied on to keep the old contents once a file changes.
    const size_t mixes = shipped.mixes.size();
    const size_t kinds = shipped.chipInfos.size();
    EXPECT_EQ(SessionAssistant::SharedTables().mixes.size(), mixes);

    std::ifstream in(dir / "tables" / "mixes.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // Dropping the last mix keeps the file valid but makes the table one shorter, so a stale copy
    // would show up as the old size.
    doc["mixes"].erase(doc["mixes"].size() - 1);
    std::ofstream(dir / "tables" / "mixes.json") << doc.dump(2);
    // Nothing announces the edit; the next call has to notice the changed file by itself.
    EXPECT_EQ(SessionAssistant::SharedTables().mixes.size(), mixes - 1);
    EXPECT_EQ(SessionAssistant::SharedTables().chipInfos.size(), kinds);

    // Cut-off JSON in one file must cost only that table: chip infos come back empty with a single
    // error, while the mixes keep the earlier edit.
    std::ofstream(dir / "tables" / "chipInfos.json") << "[{";
    const ChipTables& broken = SessionAssistant::SharedTables();
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_NE(broken.errors[0].find("chipInfos.json"), std::string::npos) << broken.errors[0];
    EXPECT_TRUE(broken.chipInfos.empty());
    EXPECT_EQ(broken.mixes.size(), mixes - 1);

    // The data directory is process-wide state, so it is put back before the temporary folder is
    // deleted; otherwise later lookups would point at a folder that is gone.
    GameData::SetDirectory(before);
    std::filesystem::remove_all(dir);
}
