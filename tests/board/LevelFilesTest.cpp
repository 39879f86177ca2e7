/*
 * Feeds level text and level files to LevelFiles and checks either the LevelProfile that results
 * or the exact words of the refusal. Cases in memory go through the Parse helper, which gives each
 * text the same file path so that errors can be matched from their first character. Cases on disk
 * use LevelDirFixture, which writes files into its own temporary folder and loads them into the
 * registry behind Level::all and Level::unread. That registry is shared state, so a test that
 * loads more than once clears it first. Log sinks catch what a load reports, and each is removed
 * before the strings it fills go out of scope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "BoardFixture.h"
#include "engine/Log.h"
#include "engine/Untrusted.h"

using boardtest::BoardFixture;

namespace {

// The chip names a level may use in the parse tests. A name outside this list is a fault even when
// the JSON is sound, which is why "Bomb" is refused further down while "Stone" loads.
const std::vector<std::string> kKinds = {"SimpleChip", "Stone", "Sugar", "Honey", "Lucky"};

// The parser is handed a local string whether or not the caller wants the message, so a test can
// leave the error out. The path is the one that refusals are expected to open with.
std::shared_ptr<LevelProfile> Parse(const std::string& text, std::string* error = nullptr) {
    std::string e;
    auto p = LevelFiles::Parse(text, "data/levels/004.json", kKinds, &e);
    if (error) *error = e;
    return p;
}

TEST(LevelFilesTest, FullFormReadsEveryFieldAndKeepsDefaults) {
    auto p = Parse(R"({
      "width": 3, "height": 2, "colorCount": 4, "target": "Jelly", "limitation": 1,
      "limit": 45, "firstStarScore": 500, "stonePortion": 0.25,
      "countOfEachTargetCount": [1, 2, 3],
      "slots": [
        {"position": [0, 0], "gravity": "Left", "generator": true, "chip": "Stone"},
        {"position": [2, 1], "teleport": [0, 0], "color_id": 3, "jelly_level": 2,
         "jam": "Jam B", "block_type": "Block", "block_level": 2, "tags": ["SugarDrop"]}
      ],
      "wall_vertical": [[1, 0]], "wall_horizontal": [[2, 1]]
    })");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->target, FieldTarget::Jelly);
    // An enum field may be written as a name or as its number: the target above is the name
    // "Jelly", while this limitation is the number 1, which stands for Time.
    EXPECT_EQ(p->limitation, Limitation::Time);
    EXPECT_EQ(p->limit, 45);
    // The first score is 500 here and the second, left out, stays at 200. Falling scores are
    // refused only when the file writes both of them, as the later case with 300 and then 200
    // shows, so a default must not be held to that order.
    EXPECT_EQ(p->secondStarScore, 200) << "absent fields keep their defaults";
    EXPECT_FLOAT_EQ(p->ai_difficult, 0.7f);
    // Three counts are given for six places: the rest must be zero and not left over or undefined.
    EXPECT_EQ(p->countOfEachTargetCount, (std::array<int, 6>{1, 2, 3, 0, 0, 0}));
    ASSERT_EQ(p->slots.size(), 2u);
    EXPECT_EQ(p->slots[0].gravity, Side::Left);
    EXPECT_TRUE(p->slots[0].generator);
    // A cell without a teleport holds int2::Null, which has to differ from (0, 0), since the next
    // slot teleports to that very corner. Testing a teleport against zero would confuse the two.
    EXPECT_EQ(p->slots[0].teleport, int2::Null);
    EXPECT_EQ(p->slots[1].teleport, int2(0, 0));
    EXPECT_EQ(p->slots[1].gravity, Side::Bottom);
    EXPECT_EQ(p->slots[1].tags, std::vector<std::string>{"SugarDrop"});
    EXPECT_EQ(p->wall_vertical, std::vector<int2>{int2(1, 0)});
}

// Rows are written from the top down while y counts up from the bottom, so in a board of three
// rows the first string is y = 2 and the last is y = 0. A "." is a plain cell that needs no legend
// entry, and a space in the main rows leaves no cell at all.
TEST(LevelFilesTest, CompactRowsWithLegendAndLayers) {
    auto p = Parse(R"({
      "rows": ["GGG",
               ". S",
               "..."],
      "legend": {"G": {"generator": true}, "S": {"chip": "Stone"}},
      "layers": [{"rows": ["   ",
                           "J  ",
                           "JJ2"],
                  "legend": {"J": {"jelly_level": 1}, "2": {"jelly_level": 2}}}]
    })");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 3);
    // Three rows of three give nine places, and the space in the middle of the second row removes
    // (1, 1). This is an ASSERT because slots[0] is read straight after.
    ASSERT_EQ(p->slots.size(), 8u) << "the space is a hole";
    EXPECT_EQ(p->slots[0].position, int2(0, 2)) << "the top row is written first";
    EXPECT_TRUE(p->slots[0].generator);
    // Finds a cell by position, because a hole shifts the index of the slots written after it.
    // Returns null where the board has no cell.
    auto cell = [&](int x, int y) -> const SlotSettings* {
        for (const auto& s : p->slots)
            if (s.position == int2(x, y)) return &s;
        return nullptr;
    };
    EXPECT_EQ(cell(1, 1), nullptr);
    // The layer has a space over this cell. A space in a layer leaves the cell as the main rows
    // made it, so the chip survives, whereas a space in the main rows makes a hole.
    EXPECT_EQ(cell(2, 1)->chip, "Stone");
    EXPECT_EQ(cell(0, 1)->jelly_level, 1);
    // The "2" in the layer is a legend character like any other. It gives level 2 because its
    // legend entry says so, not because it is a digit.
    EXPECT_EQ(cell(2, 0)->jelly_level, 2);
    EXPECT_EQ(cell(1, 2)->jelly_level, 0);
}

TEST(LevelFilesTest, BadFilesNameTheFileTheFieldAndTheFault) {
    // Both field and what are looked for as substrings. An empty field is found in any string, so
    // it asks for nothing, which suits faults in the JSON itself that belong to no field.
    struct Case {
        const char* text;
        const char* field;
        const char* what;
    };
    const Case cases[] = {
        {R"({"slots": [{"position": [0, 0], "chip": "Bomb"}]})", "slots[0] at (0, 0).chip",
         "unknown chip kind \"Bomb\""},
        {R"({"width": 13})", "width", "outside 1..12"},
        {R"({"rows": ["............."]})", "width", "outside 1..12"},
        {R"({"colorCount": 0})", "colorCount", "outside 3..6"},
        {R"({"colorCount": 7})", "colorCount", "outside 3..6"},
        {R"({"width": 3, "slots": [{"position": [3, 0]}]})", "slots[0] at (3, 0).position",
         "outside the 3x9 board"},
        {R"({"slots": [{"position": [1, 1], "teleport": [1, 9]}]})", "teleport", "outside"},
        {R"({"wall_vertical": [[0, -1]]})", "wall_vertical[0]", "outside"},
        {R"({"target": "Gold"})", "target", "\"Gold\" is not one of"},
        {R"({"limitation": 5})", "limitation", "has no value 5 (use 0..1 or a name: Moves, Time)"},
        {R"({"limit": "ten"})", "limit", "whole number"},
        {R"({"genrator": true})", "genrator", "did you mean the cell field \"generator\"?"},
        {R"({"generator": true})", "generator", "belongs to a cell: write it in \"slots\""},
        {R"({"colourCount": 4})", "colourCount", "did you mean \"colorCount\"?"},
        {R"({"slots": [{"position": [0, 0], "jely_level": 1}]})", "slots[0].jely_level",
         "did you mean \"jelly_level\"?"},
        {R"({"slots": [{"position": [0, 0], "xyzzy": 1}]})", "slots[0].xyzzy",
         "(known: position, gravity"},
        {R"({"rows": ["a"], "legend": {"a": {"position": [0, 0]}}})", "legend.a.position",
         "is set by where the character stands in the rows"},
        {R"({"limit": 4294967306})", "limit", "too large"},
        {R"({"width": -4294967287})", "width", "too large"},
        {R"({"rows": ["..", ".x"]})", "rows[1][1]", "'x' is not in the legend; add it"},
        {R"({"slots": [{"position": [0, 0], "jam": "Jam C"}]})", "jam", "\"Jam A\""},
        {R"({"width": 9, )", "", "is not valid JSON at line 1, column 14"},
        {"{\n  \"width\": 9\n  \"height\": 9\n}", "", "is not valid JSON at line 3, column"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.text, &error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // message begin with the path. The same idiom serves in ExpectRefused.
        EXPECT_EQ(error.rfind("data/levels/004.json: ", 0), 0u) << error;
        // The field may stand anywhere in the message here. ExpectRefused is stricter and wants it
        // directly after the path.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

// Holds strings, not pointers as the Case above does, because several texts are put together at
// run time and a pointer into a temporary would dangle.
struct RefusalCase {
    std::string text;
    std::string field;
    std::string what;
};

// Each text must fail, with a message that opens with the path and then the field, and that
// contains the reason. With an empty field only the path, colon and space are fixed.
void ExpectRefused(const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& c : cases) {
        std::string error;
        // Only the first 200 characters are printed on failure, since one of the texts is longer
        // than a megabyte.
        EXPECT_FALSE(Parse(c.text, &error)) << c.text.substr(0, 200);
        EXPECT_EQ(error.rfind("data/levels/004.json: " + c.field, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

// Levels that parse but that no game can mean: each is refused naming its field.
TEST(LevelFilesTest, NonsenseLevelsAreRefusedNamingTheField) {
    // One plain cell, so that the field under test is the only fault. Without it these levels
    // could be refused for having no cell that can hold a chip, and the wrong field would be
    // named.
    const std::string cell = R"("slots": [{"position": [0, 0]}])";
    // Turns a fragment such as "limit": 0 into a whole level by putting it after the cell, with
    // the comma and braces added.
    auto with = [&](const std::string& fields) { return "{" + cell + ", " + fields + "}"; };
    // Cells under a "Block" hold no chip, so a board of only those counts as empty. With no second
    // score written, the third is compared with the first: 40 against 50. Cut to 32 bits,
    // 4294967296 would become 0, a valid coordinate, and 4294967297 would become 1. In the loop
    // case the nine cells are numbered from the top, so "t" has index 3 + 3 + 1 = 7 at (1, 0). It
    // leads back to (1, 2), from where chips fall to it again, and the generator at (0, 2) feeds
    // only its own column.
    ExpectRefused({
        // no cell where a chip could be
        {"{}", "slots", "has no cell that can hold a chip"},
        {R"({"slots": []})", "slots", "has no cell that can hold a chip"},
        {R"({"rows": ["   ", "   "]})", "rows", "has no cell that can hold a chip"},
        {R"({"rows": ["bb"], "legend": {"b": {"block_type": "Block"}}})", "rows",
         "no cell that can hold a chip"},
        // colours, limits and scores
        {with(R"("colorCount": 2)"), "colorCount", "2 is outside 3..6"},
        {with(R"("colorCount": 1)"), "colorCount", "1 is outside 3..6"},
        {with(R"("limit": 0)"), "limit", "0 is outside 1..999"},
        {with(R"("limit": -3)"), "limit", "-3 is outside 1..999"},
        {with(R"("firstStarScore": -1)"), "firstStarScore", "-1 is outside 0.."},
        {with(R"("firstStarScore": 300, "secondStarScore": 200)"), "secondStarScore",
         "200 is below firstStarScore 300"},
        {with(R"("firstStarScore": 50, "thirdStarScore": 40)"), "thirdStarScore",
         "40 is below firstStarScore 50"},
        {with(R"("countOfEachTargetCount": [2147483647, 2147483647])"), "countOfEachTargetCount[0]",
         "outside 0..9999"},
        {with(R"("targetSugarDropsCount": -1)"), "targetSugarDropsCount", "outside 0..9999"},
        {with(R"("stonePortion": 1e300)"), "stonePortion", "must be within 0..1"},
        {with(R"("ai_difficult": -0.5)"), "ai_difficult", "must be within 0..1"},
        // numbers that would wrap at 32 bits
        {R"({"slots": [{"position": [4294967296, 0]}]})", "slots[0].position[0]", "too large"},
        {with(R"("target": 4294967297)"), "target", "too large"},
        {R"({"slots": [{"position": [0, 0], "gravity": 4294967298}]})", "slots[0].gravity",
         "too large"},
        // cells
        {R"({"slots": [{"position": [0, 0], "color_id": 7}]})", "slots[0].color_id",
         "7 is outside 0..6"},
        {R"({"slots": [{"position": [0, 0], "block_type": "Block", "block_level": -2147483648}]})",
         "slots[0].block_level", "outside 0..99"},
        {R"({"slots": [{"position": [0, 0], "jelly_level": 100}]})", "slots[0].jelly_level",
         "outside 0..99"},
        {R"({"slots": [{"position": [0, 0], "block_type": "SimpleChipRed"}]})",
         "slots[0] at (0, 0).block_type", "unknown blocker \"SimpleChipRed\" (known: Block"},
        {R"({"slots": [{"position": [1, 1], "chip": "Stone"}, {"position": [1, 1]}]})",
         "slots[1] at (1, 1).position", "is the same cell as slots[0]"},
        {with(R"("wall_vertical": [[1, 1], [2, 2], [1, 1]])"), "wall_vertical[2]",
         "is the same wall as wall_vertical[0]"},
        {with(R"("wall_horizontal": [[0, 0], [0, 0]])"), "wall_horizontal[1]", "same wall"},
        // a loop through a teleport that no generator feeds: a gap would go round for ever
        {R"({"rows": ["g..", "...", ".t."], "legend": {"g": {"generator": true},
             "t": {"teleport": [1, 2]}}})",
         "slots[7] at (1, 0).teleport",
         "closes a loop no generator feeds ((1, 2) -> (1, 1) -> (1, 0))"},
        // a grid's size given as text is a fault of type, not of size
        {R"({"rows": ["..."], "width": "3"})", "width", "must be a whole number"},
    });
}

// The soak's levels are hostile but valid: each must keep loading as the rules grow.
TEST(LevelFilesTest, TheHostileLevelsOfTheSoakLoad) {
    // Counts the files, because a loop over an empty folder would otherwise pass without having
    // checked anything.
    int read = 0;
    // The path is joined from two adjacent literals, so MATCH3_SOURCE_DIR has to expand to a
    // string literal.
    for (const auto& entry :
         std::filesystem::directory_iterator(MATCH3_SOURCE_DIR "/tests/hostile-levels")) {
        // Declared inside the loop so that a message from one file cannot be shown against the
        // next.
        std::string error;
        EXPECT_TRUE(LevelFiles::Read(entry.path().string(), kKinds, &error)) << error;
        ++read;
    }
    EXPECT_GT(read, 0);
}

// Files made to hurt the reader: each is refused at once with a short message.
TEST(LevelFilesTest, HostileFilesAreRefusedBriefly) {
    const std::string longKey(50000, 'k');
    // Most of these sit just over a limit: 17 tags or layers where 16 fit, 13 rows where 12 fit,
    // and a file one byte over the largest size. The nested lists go far past their 32 levels,
    // deep enough to exhaust the stack of a reader that recursed without a bound. 1e400 is more
    // than a double can hold. The lambdas are called on the spot to build the repeated parts.
    ExpectRefused({
        {R"({"limit": 1e400})", "", "holds a number too large to read at line 1, column"},
        {R"({"rows": ["a"], "legend": {"a": {"tags": )" + std::string(20000, '[') +
             std::string(20000, ']') + "}}}",
         "", "nests lists or objects deeper than 32 levels at line 1, column"},
        {R"({"limit": 5, "limit": 6})", "", "gives the key \"limit\" twice"},
        {"{\"" + longKey + "\": 1}", "kkkk", "is not a level field"},
        {R"({"slots": [{"position": [0, 0], "chip": ")" + std::string(100, 'c') + R"("}]})",
         "slots[0].chip", "longer than 64 characters"},
        {R"({"rows": ["a"], "legend": {"a": {"tags": [)" +
             [] {
                 // Starts with one tag so that each further one can bring its own comma: 1 + 16 =
                 // 17. The layers below are built and counted the same way.
                 std::string tags = R"("t")";
                 for (int i = 0; i < 16; ++i) tags += R"(, "t")";
                 return tags;
             }() +
             "]}}}",
         "legend.a.tags", "holds 17 tags; a cell takes at most 16"},
        {R"({"rows": ["."], "layers": [)" +
             [] {
                 std::string layers = R"({"rows": ["."], "legend": {}})";
                 for (int i = 0; i < 16; ++i) layers += R"(, {"rows": ["."], "legend": {}})";
                 return layers;
             }() +
             "]}",
         "layers", "holds 17 layers"},
        {R"({"rows": [)" +
             [] {
                 // One row plus twelve more makes 13. No height is written, so it is the number of
                 // rows that is out of range, and the error names the height.
                 std::string rows = R"(".")";
                 for (int i = 0; i < 12; ++i) rows += R"(, ".")";
                 return rows;
             }() +
             "]}",
         "height", "13 is outside 1..12"},
        {std::string(engine::kMaxDataFileBytes + 1, ' '), "", "is larger than 1 MB"},
    });
    // A long unknown key is neither searched for a near name nor echoed in full.
    std::string error;
    EXPECT_FALSE(Parse("{\"" + longKey + "\": 1}", &error));
    // The key alone is 50000 bytes, so any message that repeated it whole would break this bound.
    EXPECT_LT(error.size(), 1000u) << error.substr(0, 1000);
    EXPECT_NE(error.find("... (50000 bytes)"), std::string::npos) << error.substr(0, 300);
    // A control character from the file is shown escaped.
    EXPECT_FALSE(Parse(R"({"target": "Go\u0007ld"})", &error));
    EXPECT_NE(error.find(R"("Go\x07ld" is not one of)"), std::string::npos) << error;
}

// The smallest level a folder can hold: one row of cells.
std::string Level(int limit) {
    // This function shares its name with the registry. A name followed by :: is looked up among
    // types and namespaces only, so Level::all still reaches the registry while Level(11) calls
    // this.
    return R"({"rows": ["..."], "limit": )" + std::to_string(limit) + "}";
}

// A board fixture with a folder of its own for level files. The folder exists from construction
// until destruction, so a test can write, load and rewrite files at will.
struct LevelDirFixture : BoardFixture {
    std::filesystem::path dir;
    LevelDirFixture() {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one program.
        dir = std::filesystem::temp_directory_path() /
              ("match3-levels-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // Removes whatever a test put in, including the subfolder and the named pipe, neither of which
    // is an ordinary file.
    ~LevelDirFixture() override { std::filesystem::remove_all(dir); }
    // Replaces any earlier content. The stream is a temporary that closes at the end of the
    // statement, so the text is on file before the next line reads it or changes its time.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    // Loads the folder, keeping the errors it logs, and lets a frame pass.
    int LoadAll(std::vector<std::string>& errors) {
        // The sink writes into the caller's vector through a reference, so it must be gone before
        // this method returns. Only errors are kept; a test that wants warnings adds a sink of its
        // own around the call.
        const int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
            if (l.level == engine::LogLevel::Error) errors.push_back(l.message);
        });
        const int read = LevelFiles::LoadAll(dir.string(), boardtest::ChipKindNames());
        engine::Log::RemoveSink(sink);
        // Runs after the sink is removed, so errors logged during this frame are not collected.
        // The check that no "Levels" object is left relies on this step.
        Step();
        return read;
    }
};

TEST_F(LevelDirFixture, ABrokenFileIsLoggedAndTheOthersKeepTheirNumbers) {
    Write("001.json", Level(11));
    Write("002.json", R"({"limit": 12, "colorCount": 9, "rows": ["..."]})");
    Write("003.json", Level(13));
    Write("005.json", Level(15));
    Write("notes.txt", "not a level");
    // Files made to hurt: each must leave only its own number empty.
    Write("006.json", R"({"limit": 1e400, "rows": ["..."]})");
    Write("007.json", R"({"rows": ["a"], "legend": {"a": {"tags": )" + std::string(20000, '[') +
                          std::string(20000, ']') + "}}}");
    std::filesystem::create_directory(dir / "008.json");
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a loader
    // that opened every name ending in .json would hang here. It has to look at the kind of file
    // first.
    ASSERT_EQ(::mkfifo((dir / "009.json").c_str(), 0600), 0) << "a pipe nobody writes to";
    Write("010.json", std::string(engine::kMaxDataFileBytes + 1, ' '));
    Write("011.json", Level(21));
    std::vector<std::string> errors;
    const int read = LoadAll(errors);

    // Files 1, 3, 5 and 11 are sound. notes.txt is neither counted nor reported as an error.
    EXPECT_EQ(read, 4);
    // Compared with the errors by index, so the faults must be logged in the order of the level
    // numbers, whatever order the folder lists its files in.
    const std::pair<const char*, const char*> said[] = {
        {"002.json: colorCount", "outside 3..6"},
        {"006.json: holds a number too large", "line 1, column"},
        {"007.json: nests lists or objects deeper", "line 1, column"},
        {"008.json: is a folder", ""},
        {"009.json: is not a regular file", ""},
        {"010.json: is larger than 1 MB", ""},
    };
    // Must stop the test on a mismatch, because the loop below uses the index of an error to read
    // from said.
    ASSERT_EQ(errors.size(), std::size(said));
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(said[i].first), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(said[i].second), std::string::npos) << errors[i];
    }
    EXPECT_EQ(Level::all->size(), 4u);
    // Number 4 never had a file and the others failed to load; neither kind may leave an entry or
    // pull later levels down.
    for (int empty : {2, 4, 6, 7, 8, 9, 10}) EXPECT_FALSE(Level::all->count(empty)) << empty;
    ASSERT_TRUE(Level::all->count(3));
    EXPECT_EQ(Level::all[3]->limit, 13);
    // The number comes from the file name: this is the second level to load, yet it stays level 3.
    EXPECT_EQ(Level::all[3]->level, 3);
    EXPECT_EQ(Level::all[5]->limit, 15);
    EXPECT_EQ(Level::all[11]->limit, 21);
    EXPECT_EQ(runtime->Find("Levels"), nullptr) << "the level objects remove themselves";
}

TEST_F(LevelDirFixture, AFileReadAgainIsAFreshCopyUntilItChangesOnDisk) {
    const std::string path = (dir / "001.json").string();
    const auto kinds = boardtest::ChipKindNames();
    Write("001.json", Level(11));
    auto first = LevelFiles::Read(path, kinds, nullptr);
    ASSERT_TRUE(first);
    first->limit = 99;  // a game changes its own copy (its number, its goal)
    auto again = LevelFiles::Read(path, kinds, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->limit, 11) << "no game's change reaches the next game";
    // Two reads of an unchanged file must give two objects, or the limit of 99 set above would
    // show up in the second.
    EXPECT_NE(again.get(), first.get());

    // Same size, a later time of change: read again.
    const auto before = std::filesystem::last_write_time(path);
    // Levels 11 and 12 give texts of equal length, so the size of the file cannot reveal this
    // change.
    Write("001.json", Level(12));
    // Two writes can fall within one tick of the file system's clock, so the time is moved on by
    // hand to make the change certain to show.
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
    EXPECT_EQ(LevelFiles::Read(path, kinds, nullptr)->limit, 12);

    // Broken, then mended: each is seen, with the reason while it is broken.
    Write("001.json", R"({"limit": 12, "colorCount": 9, "rows": ["..."]})");
    std::string error;
    EXPECT_FALSE(LevelFiles::Read(path, kinds, &error));
    EXPECT_NE(error.find("colorCount"), std::string::npos) << error;
    // Cleared so that the text found next must come from the second read. A broken file that has
    // not changed must still give its reason, not just a null.
    error.clear();
    EXPECT_FALSE(LevelFiles::Read(path, kinds, &error));
    EXPECT_NE(error.find("colorCount"), std::string::npos) << "the reason stays: " << error;
    // No time is set by hand after this write; the text differs in length from the broken one
    // before it.
    Write("001.json", Level(345));
    EXPECT_EQ(LevelFiles::Read(path, kinds, nullptr)->limit, 345);

    // Checked against other chip kinds, the file is checked again.
    Write("002.json", R"({"rows": ["S"], "legend": {"S": {"chip": "Stone"}}})");
    const std::string other = (dir / "002.json").string();
    EXPECT_TRUE(LevelFiles::Read(other, kinds, nullptr));
    // The file is the same as one line above and only the list of kinds is shorter. A result kept
    // from the earlier read must not be reused, because "Stone" is no longer known.
    EXPECT_FALSE(LevelFiles::Read(other, {"SimpleChip"}, &error));
}

TEST_F(LevelDirFixture, FileNamesThatAreNoLevelNumberOrRepeatOneAreRefused) {
    // Two names for level 1: the first by name order wins, whatever the directory order.
    Write("1.json", Level(21));
    // By name order "001.json" comes before "1.json", since '0' sorts before '1'. It is written
    // second so that the order of creation does not give the same answer.
    Write("001.json", Level(11));
    Write("000.json", Level(10));
    // Too large for a 32-bit integer, so reading the number must cope with overflow and not wrap
    // into a valid level. The next name is only one past the highest number, 9999.
    Write("99999999999.json", Level(99));
    Write("10000.json", Level(99));
    Write("002.json", Level(12));
    std::vector<std::string> errors;
    const int read = LoadAll(errors);

    EXPECT_EQ(read, 2);
    EXPECT_EQ(Level::all->size(), 2u);
    ASSERT_TRUE(Level::all->count(1));
    // A limit of 11 shows that 001.json won; 1.json would have given 21.
    EXPECT_EQ(Level::all[1]->limit, 11);
    EXPECT_EQ(Level::all[2]->limit, 12);
    ASSERT_EQ(errors.size(), 4u);
    // True if one single message holds both texts. The order of the errors is not checked here.
    auto said = [&](const std::string& file, const std::string& what) {
        for (const std::string& e : errors)
            if (e.find(file) != std::string::npos && e.find(what) != std::string::npos) return true;
        return false;
    };
    // The name alone would also be found inside "001.json", so the search runs on into the words
    // that follow it.
    EXPECT_TRUE(said("1.json: level 1 is already", "001.json; give this file a number"));
    EXPECT_TRUE(said("000.json", "not a level number from 1 to 9999"));
    EXPECT_TRUE(said("99999999999.json", "not a level number"));
    EXPECT_TRUE(said("10000.json", "not a level number"));
}

TEST_F(LevelDirFixture, GapsAreOneWarningARunAndNumbersReadAsRuns) {
    Write("001.json", Level(11));
    Write("002.json", Level(12));
    // Present but broken, so it must not be reported as missing: the first gap is level 4 alone,
    // not 3 to 4.
    Write("003.json", R"({"colorCount": 9, "rows": ["..."]})");
    Write("005.json", Level(15));
    Write("009.json", Level(19));
    Write("078.json", Level(78));
    std::vector<std::string> warnings;
    // This sink and the one inside LoadAll are active together, one keeping warnings and the other
    // errors.
    const int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
        if (l.level == engine::LogLevel::Warning) warnings.push_back(l.message);
    });
    std::vector<std::string> errors;
    LoadAll(errors);
    engine::Log::RemoveSink(sink);

    // The whole list is compared, so an extra warning fails as well. A gap of one number has its
    // own wording, and the 68 numbers from 10 to 77 make a single line.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"no file for level 4", "no files for levels 6 to 8",
                                        "no files for levels 10 to 77"}));
    // Only levels that loaded are named. The broken 3 ends the first run at 2, and 5 and 9 stand
    // alone.
    EXPECT_EQ(Level::Numbers(), "1 to 2, 5, 9 and 78");
    EXPECT_EQ(*Level::unread, (std::set<int>{3})) << "a broken file, told from a missing one";
    Level::all->clear();
    EXPECT_EQ(Level::Numbers(), "no level");
}

// The registry holds what the map and the cards show of a level (goal, limit, stars);
// its cells stay in its file until the level opens, read then as the file is now.
TEST_F(LevelDirFixture, ALevelsCellsAreReadWhenItOpens) {
    struct Case {
        const char* what;
        std::string fileWhenItOpens;  // "" leaves the file as it was read at start
        int limit;                    // of the level that opens; 0: none opens
        size_t cells;
    };
    // The rewritten file has two rows of four, hence 8 cells, against the 3 of the single row
    // loaded at start.
    const Case cases[] = {
        {"as read at start", "", 11, 3},
        {"rewritten since", R"({"rows": ["....", "...."], "limit": 17})", 17, 8},
        {"broken since", R"({"colorCount": 9, "rows": ["..."]})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three cases share one fixture, so what the last one left in the registry and in the
        // set of unread levels has to be cleared by hand.
        Level::all->clear();
        Level::unread->clear();
        Write("001.json", Level(11));
        Write("002.json", Level(12));
        std::vector<std::string> errors;
        ASSERT_EQ(LoadAll(errors), 2);
        ASSERT_TRUE(Level::all[1]);
        EXPECT_EQ(Level::all[1]->limit, 11);
        // Capacity and not size: a vector that had been filled and then cleared would have size 0
        // but could still hold its memory.
        EXPECT_EQ(Level::all[1]->slots.capacity(), 0u) << "no cells before the level opens";
        if (!c.fileWhenItOpens.empty()) {
            const auto path = dir / "001.json";
            const auto before = std::filesystem::last_write_time(path);
            Write("001.json", c.fileWhenItOpens);
            std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
        }
        const std::shared_ptr<LevelProfile> opened = Level::Full(1);
        if (!c.limit) {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(Level::all[1]) << "its place is kept empty, as for a file broken at start";
            EXPECT_TRUE(Level::unread->count(1));
            // Asking again must fail too, and must not bring back the summary read at start.
            EXPECT_FALSE(Level::Full(1));
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->limit, c.limit);
        EXPECT_EQ(opened->level, 1);
        EXPECT_EQ(opened->slots.size(), c.cells);
        // Compares pointers, not contents: the summary is replaced by the very object that was
        // handed out.
        EXPECT_EQ(Level::all[1], opened) << "the registry keeps the level as it opened";
        EXPECT_EQ(Level::Full(1), opened) << "read once";
        EXPECT_TRUE(Level::all[2]->slots.empty()) << "the other levels stay summaries";
    }
    EXPECT_FALSE(Level::Full(3)) << "no such level";
}

TEST_F(BoardFixture, TheShippedLevelsAllLoad) {
    std::vector<std::string> errors;
    // Stricter than the fixture's LoadAll: warnings count as failures too, apart from the message
    // about a run of missing numbers.
    const int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
        // The endless level stands far beyond the story levels there are: the numbers
        // between are a known gap.
        if (l.level != engine::LogLevel::Info && l.message.rfind("no files for levels", 0) != 0)
            errors.push_back(l.message);
    });
    const int read = content::LoadLevels();
    engine::Log::RemoveSink(sink);
    // Twelve story levels and the endless one make 13. More may be added without touching this
    // test.
    EXPECT_GE(read, 13);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (int n = 1; n <= 12; ++n) EXPECT_TRUE(Level::all->count(n)) << n;
    EXPECT_TRUE(Level::all->count(78)) << "the endless level";
}

}  // namespace
