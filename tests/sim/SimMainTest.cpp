#include <gtest/gtest.h>

#include <sstream>

#include "sim/SimMain.h"

namespace {

struct SimRun {
    int status;
    std::string out, err;
};

SimRun Sim(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = sim::RunSim(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(SimMainTest, BadCommandLinesExitWithTwoAndAUsageLine) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"fly"}, {"play", "--level", "1", "--speed", "9"}, {"dump"}, {"replay"}}) {
        const SimRun r = Sim(args);
        EXPECT_EQ(r.status, sim::kExitUsage);
        EXPECT_NE(r.err.find("usage: match3-sim play"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(SimMainTest, HelpPrintsTheUsage) {
    const SimRun r = Sim({"--help"});
    EXPECT_EQ(r.status, sim::kExitOk);
    EXPECT_NE(r.out.find("match3-sim soak"), std::string::npos);
}

}  // namespace
