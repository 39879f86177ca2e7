// The player's record survives the game being killed at any moment: a child process
// writes record after record through the real SQLite store and is killed with SIGKILL,
// some rounds while a write is under way; the record read back is always one whole
// record, never keys of two writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/SqliteSettingsStore.h"
#include "profile/UserProfileUtils.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/profile/ZoneFixture.h"
#include "tests/support/KillTestSupport.h"
#include "tests/support/PassThroughStore.h"

namespace {

using engine::SqliteSettingsStore;

// The record of write number `generation`: every field tells the generation, and the
// lists are long enough that one write spans several pages of the file.
UserProfile Generation(int generation) {
    UserProfile p;
    p.name = "player " + std::to_string(generation);
    p.current_level = generation + 1;
    p.lastSave = DateTime::FromCalendar(2022, 3, 27, 0, 0, 0, DateTimeKind::Utc)
                     ->AddSeconds(generation * 97);
    // Walks across the spring change of the clocks as the generations go by.
    p.next_life_time = DateTime::FromCalendar(2022, 3, 27, 0, 0, 0, DateTimeKind::Utc)
                           ->AddMinutes(generation * 7)
                           .ToLocalTime();
    p.daily_raward = DateTime::FromCalendar(2020, 1, 1, 10)->AddDays(generation);
    for (int i = 0; i < 60; ++i) p["item" + std::to_string(i)] = generation * 7 + i;
    for (int level = 1; level <= 300; ++level) p.SetScore(level, generation * 1000 + level);
    for (int level = 301; level <= 321; ++level) p.SetScoreTotal(level, generation * 2 + level);
    return p;
}

// Passes every call on to the file store and kills its own process just before call
// number `killAt` (counted from 1; 0 never), as a crash between two steps would.
class DyingStore : public game_test::PassThroughStore {
  public:
    DyingStore(std::shared_ptr<SqliteSettingsStore> inner, int killAt)
        : PassThroughStore(std::move(inner)), callsLeft_(killAt) {}

  protected:
    void Before(Change, const std::string&) override {
        if (callsLeft_ > 0 && --callsLeft_ == 0) kill(getpid(), SIGKILL);
    }

  private:
    int callsLeft_;
};

// A game key and the record, flushed together.
bool WriteGeneration(engine::SettingsStore& store, int generation) {
    UserProfile p = Generation(generation);
    store.SetInt("FirstPass", generation);
    return UserProfileUtils::WriteProfileOnDevice(p, store, p.lastSave);
}
constexpr int kCallsPerWrite = 10;  // the game key, eight record keys, the flush

int NextGeneration(const engine::SettingsStore& store) {
    return UserProfileUtils::ReadProfileFromDevice(store, 10).current_level;
}

// The child of the first test: `writes` whole writes, then dies at call `killAt` of the
// next one.
[[noreturn]] void WriteThenDie(const std::string& dir, int writes, int killAt) {
    DyingStore store(SqliteSettingsStore::Open(dir), writes * kCallsPerWrite + killAt);
    const int first = NextGeneration(store);
    for (int generation = first; generation < first + writes + 1; ++generation)
        if (!WriteGeneration(store, generation)) _exit(2);
    _exit(0);
}

// The child of the second test: writes generation after generation, with a game key beside the
// record in the same flush, and writes a byte to `signal` after each completed write.
[[noreturn]] void WriteForever(const std::string& dir, int signal) {
    fcntl(signal, F_SETFL, O_NONBLOCK);
    auto store = SqliteSettingsStore::Open(dir);
    for (int generation = NextGeneration(*store); generation < 1000000; ++generation) {
        if (!WriteGeneration(*store, generation)) _exit(2);
        const char byte = 'w';
        (void)!write(signal, &byte, 1);
    }
    _exit(0);
}

struct ProfileCrashTest : BerlinTest {
    engine_test::TempDirectory dir;
};

TEST_F(ProfileCrashTest, KilledBetweenAnyTwoStepsOfAWriteLeavesTheOldRecord) {
    int lastGeneration = 0;
    for (int killAt = 1; killAt <= kCallsPerWrite; ++killAt) {
        const int writes = 1 + killAt % 2;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteThenDie(dir.Path(), writes, killAt);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not reach call " << killAt;

        auto store = SqliteSettingsStore::Open(dir.Path());
        const UserProfile read = UserProfileUtils::ReadProfileFromDevice(*store, 10);
        const int generation = read.current_level - 1;
        EXPECT_EQ(generation, lastGeneration + writes) << "killed at call " << killAt;
        EXPECT_EQ(read, Generation(generation)) << "killed at call " << killAt;
        EXPECT_EQ(store->GetInt("FirstPass"), generation) << "killed at call " << killAt;
        lastGeneration = generation;
    }
}

TEST_F(ProfileCrashTest, KilledDuringTheFlushLeavesTheOldOrTheNewRecord) {
    const std::string journal = dir.File(SqliteSettingsStore::kFileName) + "-journal";
    int lastGeneration = 0;
    int killedMidWrite = 0;
    for (int round = 0; round < 10; ++round) {
        const bool midWrite = round % 2 == 0;
        const int writesBeforeKill = 1 + round % 4;
        const kill_test::Round killed =
            kill_test::KillDuringWrites(writesBeforeKill, midWrite ? journal : "",
                                        [&](int signal) { WriteForever(dir.Path(), signal); });
        ASSERT_TRUE(killed.started);
        const int writes = killed.signals;
        ASSERT_GE(writes, writesBeforeKill) << "the writing child stopped early";
        ASSERT_TRUE(WIFSIGNALED(killed.status));
        killedMidWrite += std::filesystem::exists(journal);

        auto store = SqliteSettingsStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        const UserProfile read = UserProfileUtils::ReadProfileFromDevice(*store, 10);
        const int generation = read.current_level - 1;
        ASSERT_GE(generation, lastGeneration + writes) << "round " << round;
        EXPECT_EQ(read, Generation(generation)) << "round " << round;
        EXPECT_EQ(store->GetInt("FirstPass"), generation) << "round " << round;
        lastGeneration = generation;
    }
    // Otherwise the test proved nothing about a torn write.
    EXPECT_GT(killedMidWrite, 0);
}

}  // namespace
