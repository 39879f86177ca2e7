/*
 * Checks how LocalizationAssistant chooses its language, loads that language's phrases and answers
 * lookups. The fixture writes small XML files to a temporary folder, and Wake starts an assistant
 * on them with a given list of languages. Since each file's "hello" is the name of its own
 * language, one lookup shows which file was loaded. The tests at the end call the parser and the
 * file reader directly, without a runtime, and check the phrases or the error text they give.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "services/LocalizationAssistant.h"

using namespace engine;
using L = SystemLanguage;

namespace {

// A folder of small phrase files, one per language, each saying its own name.
struct LanguagesFixture : ::testing::Test {
    std::string folder;
    std::shared_ptr<SettingsStore> store = SettingsStore::CreateInMemory();
    std::unique_ptr<Runtime> runtime;

    void SetUp() override {
        // The process id and the test name keep runs from sharing files. A parameterised test has
        // a slash in its name, so the folder can be two levels deep, which create_directories
        // allows for.
        folder = ::testing::TempDir() + "phrases-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(folder);
        // Spanish is left out on purpose: the test of a missing file depends on it.
        for (L l : {L::English, L::German, L::French, L::Russian})
            Write(SystemLanguageName(l), "<phrases><phrase key=\"hello\" text=\"" +
                                             SystemLanguageName(l) + "\"/></phrases>");
        SettingsStore::SetCurrent(store);
        runtime = std::make_unique<Runtime>(std::make_unique<HeadlessBackend>());
    }
    void TearDown() override {
        runtime.reset();
        SettingsStore::SetCurrent(SettingsStore::CreateInMemory());
    }
    void Write(const std::string& name, const std::string& xml) {
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before an assistant reads it.
        std::ofstream(folder + name + ".xml") << xml;
    }
    // The fields have to be set while the object is inactive, because the language is chosen and
    // its phrases loaded when SetActive(true) wakes the assistant. An empty `runLanguage` means
    // none was given on the command line.
    LocalizationAssistant* Wake(std::vector<L> languages, L authored,
                                std::optional<L> runLanguage = std::nullopt) {
        GameObject* obj = runtime->CreateObject("Localization");
        obj->SetActive(false);
        auto* loc = obj->AddComponent<LocalizationAssistant>();
        loc->languages = std::move(languages);
        loc->current_language = authored;
        loc->folder = folder;
        loc->runLanguage = runLanguage;
        obj->SetActive(true);
        return loc;
    }
};

struct StartCase {
    const char* name;
    const char* stored;  // nullptr: no "Language" key
    std::vector<L> languages;
    L authored;
    L expected;
};

class LanguageAtStart : public LanguagesFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageAtStart, ComesFromTheSaveOrTheAuthoredValueWithinTheList) {
    const StartCase& c = GetParam();
    // Without a stored value the key must be absent, as on a first run; that takes a different
    // path from a stored value that can't be used.
    if (c.stored) store->SetString("Language", c.stored);
    LocalizationAssistant* loc = Wake(c.languages, c.authored);
    EXPECT_EQ(loc->current_language, c.expected);
    EXPECT_EQ(store->GetString("Language"), SystemLanguageName(c.expected)) << "stored back";
    EXPECT_EQ((*loc)["hello"], SystemLanguageName(c.expected)) << "its phrases are loaded";
    EXPECT_EQ(LocalizationAssistant::main.get(), loc);
}

// The rule behind the cases: a stored language wins if it is in the list; a stored value that
// can't be used gives English if listed, otherwise the first in the list. With nothing stored, the
// authored language is used if listed, otherwise the first. So a stored Spanish with {French,
// English} gives English, but on a first run an authored Russian with {French, English} gives
// French.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageAtStart,
    ::testing::Values(
        StartCase{"FirstRunAuthored", nullptr, {L::English, L::German}, L::German, L::German},
        StartCase{
            "FirstRunAuthoredNotInList", nullptr, {L::French, L::English}, L::Russian, L::French},
        StartCase{"StoredInList", "Russian", {L::English, L::Russian}, L::English, L::Russian},
        StartCase{"StoredNotInListGivesEnglish",
                  "Spanish",
                  {L::French, L::English},
                  L::French,
                  L::English},
        StartCase{
            "StoredNotInListNorEnglish", "Spanish", {L::German, L::French}, L::French, L::German},
        // A damaged save still gives the player words, not keys.
        StartCase{"StoredNotALanguage", "Klingon", {L::German, L::English}, L::German, L::English},
        StartCase{
            "StoredNotALanguageNorEnglish", "", {L::French, L::German}, L::German, L::French}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguagesFixture, TheCommandLineLanguageServesOneRunAndLeavesTheChoiceStored) {
    store->SetString("Language", "German");
    LocalizationAssistant* loc = Wake({L::English, L::German, L::Russian}, L::English, L::Russian);
    EXPECT_EQ(loc->current_language, L::Russian);
    EXPECT_EQ((*loc)["hello"], "Russian");
    // Elsewhere the chosen language is stored back on waking; one given for a single run is not,
    // so the player's German returns next time.
    EXPECT_EQ(store->GetString("Language"), "German");
}

TEST_F(LanguagesFixture, AMissingKeyReadsAsItselfAndIsAddedOnce) {
    LocalizationAssistant* loc = Wake({L::English}, L::English);
    // Counted after loading, so only what the lookups add makes a difference.
    const size_t before = loc->phrases.size();
    EXPECT_EQ((*loc)["no_such_key"], "no_such_key");
    EXPECT_EQ((*loc)["no_such_key"], "no_such_key");
    // The first lookup puts the key in the table as its own text; the second finds it there, so
    // the table grows by one and not two.
    EXPECT_EQ(loc->phrases.size(), before + 1);
    EXPECT_EQ(LocalizationAssistant::Text("hello"), "English");
}

TEST_F(LanguagesFixture, LearningALanguageStoresItAtOnceAndReloadsThePhrases) {
    LocalizationAssistant* loc = Wake({L::English, L::French}, L::English);
    (*loc)["only_in_english_lookups"];
    loc->LearnLanguage(L::French);
    EXPECT_EQ((*loc)["hello"], "French");
    // The lookup above had added this key to the English table. Its absence shows that the table
    // was replaced and the French phrases were not merged into it.
    EXPECT_EQ(loc->phrases.count("only_in_english_lookups"), 0u) << "a fresh table";
    EXPECT_EQ(store->GetString("Language"), "French");
}

TEST_F(LanguagesFixture, ALanguageWhoseFileIsMissingShowsKeys) {
    LocalizationAssistant* loc = Wake({L::Spanish}, L::Spanish);
    // The choice of Spanish stands although it has no file; only the lookups fall back to their
    // keys.
    EXPECT_EQ(loc->current_language, L::Spanish);
    EXPECT_EQ((*loc)["hello"], "hello");
}

TEST(LocalizationText, WithoutAServiceEveryKeyReadsAsItself) {
    // The static reference must be clear here, so no assistant from an earlier test may still be
    // alive.
    ASSERT_FALSE(LocalizationAssistant::main);
    EXPECT_EQ(LocalizationAssistant::Text("button_play"), "button_play");
}

// Attributes are read by position: the first is the key, the second the text, and a third such as
// `note` is ignored. The element's name doesn't matter either, so <p> works like <phrase>.
TEST(PhraseFile, KeyAndTextAreTheFirstTwoAttributesWhateverTheirNames) {
    std::string error;
    const auto phrases = LocalizationAssistant::ParsePhrases(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<root>\n"
        "  <!-- a comment -->\n"
        "  <phrase key=\"a\" text=\"First\"/>\n"
        "  <p name=\"b\" value=\"Zwei &amp; drei\" note=\"ignored\"/>\n"
        "  <phrase key=\"c\" text=\"One&#10;Two\"/>\n"
        "  <phrase key=\"a\" text=\"Replaced\"/>\n"
        "  <phrase key=\"ru\" text=\"Уровень\"/>\n"
        "</root>\n",
        "Test.xml", &error);
    ASSERT_TRUE(phrases) << error;
    EXPECT_EQ(phrases->at("a"), "Replaced");
    // Entities are decoded in the text: &amp; becomes an ampersand here, and &#10; a line break in
    // the next check.
    EXPECT_EQ(phrases->at("b"), "Zwei & drei");
    EXPECT_EQ(phrases->at("c"), "One\nTwo");
    EXPECT_EQ(phrases->at("ru"), "Уровень");
    // Five elements give four phrases, because the second "a" replaces the first.
    EXPECT_EQ(phrases->size(), 4u);
}

struct BadFile {
    const char* name;
    std::string xml;
    const char* expected;  // in the error, after the file name and line
};

class BadPhraseFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadPhraseFile, IsRefusedNamingTheFileTheLineAndTheFix) {
    std::string error;
    EXPECT_FALSE(LocalizationAssistant::ParsePhrases(GetParam().xml, "German.xml", &error));
    // The expected text need only occur somewhere in the error, so a case can name just the part
    // it cares about.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPhraseFile,
    ::testing::Values(
        BadFile{"Unclosed", "<phrases>\n<phrase key=\"a\" text=\"b\">\n</phrases>",
                "German.xml:3: not well-formed"},
        BadFile{"NoText", "<phrases>\n<phrase key=\"a\"/>\n</phrases>",
                "German.xml:2: <phrase> needs two attributes"},
        BadFile{"EmptyKey", "<phrases><phrase key=\"\" text=\"b\"/></phrases>", "empty key"},
        BadFile{"Empty", "", "German.xml:1:"},
        BadFile{"TooLarge", std::string(LocalizationAssistant::kMaxFileBytes + 1, ' '),
                "more bytes than a phrase file may hold"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhraseFile, AFileThatIsNotThereIsNamed) {
    std::string error;
    EXPECT_FALSE(LocalizationAssistant::ReadPhraseFile("/nonexistent/English.xml", &error));
    EXPECT_NE(error.find("/nonexistent/English.xml"), std::string::npos) << error;
}

}  // namespace
