/*
 * Runs whole command lines through the simulator inside the test process and judges them by exit
 * status, stdout and stderr, the last two caught as strings. The runs go through Sim, which first
 * points the game data at the project's own data folder, so level 1 and the languages come from
 * there and a change to them can show here. Expected texts are fragments of the messages, so
 * rewording a message may mean changing it here too.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "sim/SimMain.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::Sim;
using simtest::SimRun;

TEST(SimMainTest, BadCommandLinesExitWithTwoAndAUsageLine) {
    // These lack a command, name an unknown one, give play an option it does not have, or leave
    // out dump's level or replay's file.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"fly"}, {"play", "--level", "1", "--speed", "9"}, {"dump"}, {"replay"}}) {
        const SimRun r = Sim(args);
        EXPECT_EQ(r.status, sim::kExitUsage);
        EXPECT_NE(r.err.find("usage: match3-sim play"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// The overlay's lines of the game played, as the overlay words them, on stderr only:
// the board and the JSON on stdout stay as they were.
TEST(SimMainTest, LogWritesTheGamesStatusLinesOnStderr) {
    const SimRun quiet = Sim({"dump", "--level", "1", "--json"});
    // Neither run names a seed, so the outputs can match only if a dump starts from the same one
    // each time.
    const SimRun logged = Sim({"dump", "--level", "1", "--json", "--log"});
    ASSERT_EQ(logged.status, sim::kExitOk) << logged.err;
    EXPECT_EQ(logged.out, quiet.out);
    EXPECT_EQ(quiet.err.find("Began."), std::string::npos) << quiet.err;
    for (const char* line : {"[Session] Status (Target): Began.\n",
                             "[Session] Status (Limitation): Began.\n", "[Session] Busy: "})
        EXPECT_NE(logged.err.find(line), std::string::npos) << line << "\n" << logged.err;

    const SimRun played = Sim({"play", "--level", "1", "--log"});
    ASSERT_EQ(played.status, sim::kExitOk) << played.err;
    EXPECT_NE(played.err.find("[Session] Status (Base): Waiting is over.\n"), std::string::npos)
        << played.err;
    // Either ending will do: the game has to reach its end, but the bot need not win it.
    EXPECT_TRUE(played.err.find("[Session] Status (Base): Session completed. End.\n") !=
                    std::string::npos ||
                played.err.find("[Session] Status (Base): Session failed. End.\n") !=
                    std::string::npos)
        << played.err;
    // play takes --log and it takes --jobs; what it refuses is --log with two jobs.
    EXPECT_EQ(Sim({"play", "--level", "1", "--log", "--jobs", "2"}).status, sim::kExitUsage);
    EXPECT_EQ(Sim({"moves", "--level", "1", "--log"}).status, sim::kExitUsage);
}

TEST(SimMainTest, HelpSaysWhatEachCommandDoesAndHowJsonIsWritten) {
    const SimRun r = Sim({"--help"});
    EXPECT_EQ(r.status, sim::kExitOk);
    for (const char* said : {"  play     bots play whole games", "  dump     a level's board",
                             "  moves    the moves", "  replay   plays a recorded game",
                             "  soak     random games", "--json writes one JSON object per line"})
        EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
}

// Each command's --help is its own: its usage first, then every option it takes.
TEST(SimMainTest, EveryCommandAnswersHelpWithItsOwnOptions) {
    // A new option has to be added to its command's list to be covered. The dump case also gives a
    // level, so --help must win over running the command.
    const struct {
        std::vector<std::string> args;
        const char* usage;
        std::vector<std::string> options;
    } cases[] = {
        {{"play", "--help"},
         "usage: match3-sim play ",
         {"--level N", "--level-file F", "--seed S", "--bot NAME", "--runs K", "--jobs J", "--json",
          "--record FILE", "--log", "--data-dir DIR"}},
        {{"dump", "--level", "3", "--help"},
         "usage: match3-sim dump ",
         {"--level N", "--swap A:B", "--frames N", "--json", "--legend", "--log",
          "--data-dir DIR"}},
        {{"moves", "--help"}, "usage: match3-sim moves ", {"--level N", "--seed S", "--json"}},
        {{"replay", "--help"}, "usage: match3-sim replay FILE", {"--json", "--legend", "--log"}},
        {{"soak", "--help"}, "usage: match3-sim soak ", {"--minutes M", "--seed S", "--jobs J"}},
        {{"check-languages", "--help"}, "usage: match3-sim check-languages", {"--data-dir DIR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.status, sim::kExitOk);
        // Searching backwards from position 0 can match only there, so this asks that the text
        // begin with the usage.
        EXPECT_EQ(r.out.rfind(c.usage, 0), 0u) << r.out;
        // The line break and indent demand that the option start its own line; a mention inside
        // another option's text does not count.
        for (const std::string& option : c.options)
            EXPECT_NE(r.out.find("\n  " + option), std::string::npos) << option << "\n" << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

}  // namespace

namespace {

TEST(SimMainTest, CheckLanguagesFindsEveryKeyInEveryLanguage) {
    const SimRun r = Sim({"check-languages"});
    EXPECT_EQ(r.status, sim::kExitOk) << r.out << r.err;
    // The count is fixed, so adding a language means changing it here.
    EXPECT_NE(r.out.find("5 languages, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("every language has every key, and no other"), std::string::npos) << r.out;
    EXPECT_EQ(Sim({"check-languages", "--level", "3"}).status, sim::kExitUsage);
}

}  // namespace
