/*
 * Compares the phrase keys the game needs with those in the language files. The first tests use
 * the real key collection, once against the shipped files and once to see that each kind of source
 * is represented. The last one writes its own small language files with known mistakes, so that
 * both the report and its text can be compared exactly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/LanguageCheck.h"
#include "content/Languages.h"
#include "engine/SettingsStore.h"

using namespace engine;

namespace {

struct KeysOfTheGame : ::testing::Test {
    // The current settings store is global, so each test starts by putting an empty one in memory
    // in its place.
    void SetUp() override { SettingsStore::SetCurrent(SettingsStore::CreateInMemory()); }
};

TEST_F(KeysOfTheGame, EveryLanguageHasEveryKeyTheGameNeedsAndNoOther) {
    const auto keys = content::RequiredPhraseKeys();
    const auto report = content::CheckLanguages(keys, MATCH3_SOURCE_DIR "/data/languages/");
    EXPECT_TRUE(report.ok()) << content::FormatLanguageReport(report);
}

TEST_F(KeysOfTheGame, AreCollectedFromEveryKindOfSource) {
    const auto keys = content::RequiredPhraseKeys();
    // One sample for each way a key is collected; if a whole source is dropped, its sample names
    // it.
    for (const char* key : {
             "loading",                // the loader scene's label
             "hud_moves",              // a label's own phrase
             "tip_5",                  // a page that picks among phrases
             "result_left_LuckyDrop",  // a card that picks by what was missing
             "combo_delicious",        // authored content: the praise table
             "targetdescription_Jam",  // a component's own list
             "targetmodename_Duel",    // a word of the labels
             "full",                   // another word
             "language_name",          // the language drop-down
         })
        EXPECT_TRUE(keys.count(key)) << key;
}

TEST(LanguageCheck, NamesEachKeyMissingOrUnusedInEachLanguage) {
    // The process id keeps test runs at the same time out of each other's files. The closing slash
    // matters because file names are simply appended.
    const std::string folder =
        ::testing::TempDir() + "check-languages-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(folder);
    auto write = [&](const char* language, const std::string& phrases) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read.
        std::ofstream(folder + language + ".xml") << "<phrases>" << phrases << "</phrases>";
    };
    const std::string both = "<p k=\"a\" t=\"A\"/><p k=\"b\" t=\"B\"/>";
    // English lacks "b", German has "old" on top, French and Spanish are right, and Russian leaves
    // its tag open so that it cannot be parsed.
    write("English", "<p k=\"a\" t=\"A\"/>");
    write("German", both + "<p k=\"old\" t=\"Alt\"/>");
    write("French", both);
    write("Spanish", both);
    write("Russian", "<p k=\"a\">");
    const auto report = content::CheckLanguages({"a", "b"}, folder);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.missing.at("English"), (std::vector<std::string>{"b"}));
    EXPECT_EQ(report.unused.at("German"), (std::vector<std::string>{"old"}));
    EXPECT_EQ(report.missing.count("French"), 0u);
    EXPECT_EQ(report.unreadable.count("Russian"), 1u);
    const std::string text = content::FormatLanguageReport(report);
    EXPECT_NE(text.find("English: missing key \"b\""), std::string::npos) << text;
    EXPECT_NE(text.find("German: key \"old\" is used by nothing"), std::string::npos) << text;
    EXPECT_NE(text.find("Russian: " + folder + "Russian.xml:1: not well-formed"), std::string::npos)
        << text;
    // One missing key, one unused key and one unreadable file: the broken Russian file counts
    // once, not once more for each key it fails to supply.
    EXPECT_NE(text.find("3 problems"), std::string::npos) << text;
}

}  // namespace
