/*
 * Checks key-value settings stores, first through the interface that the in-memory and the SQLite
 * kind share, then through the SQLite file itself: what reaches it, what survives a reopen, and
 * what happens when it is damaged, foreign, locked or newer. The SQLite tests work in a temporary
 * directory and often open a store inside a block, so that it is released before the next one
 * reads the file. Raw SQLite connections stand in for another program that holds a lock or edits
 * rows. The last part kills a saving child process and checks that the reopened file holds one
 * whole generation of values.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/SettingsStore.h"
#include "engine/SqliteSettingsStore.h"
#include "tests/engine/StorageTestSupport.h"
#include "tests/support/KillTestSupport.h"

namespace {

using engine::SettingsStore;
using engine::SqliteSettingsStore;
using engine_test::LogCapture;
using engine_test::TempDirectory;

// --- Behaviour every store shares ---------------------------------------------------

struct StoreKind {
    // Ends up as the suffix of the test name, so it may hold letters and digits but no spaces or
    // dashes.
    const char* name;
    // Gets the test's temporary directory; the in-memory kind ignores it.
    std::function<std::shared_ptr<SettingsStore>(const std::string& dir)> open;
};

class AnyStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // Declared before the store, so it is built first and destroyed last: the fixture lets go of
    // the store before the directory goes away.
    TempDirectory dir;
    std::shared_ptr<SettingsStore> store = GetParam().open(dir.Path());
};

TEST_P(AnyStoreTest, KeyHoldsOneValueOfOneType) {
    store->SetInt("level", 7);
    // 0.25 has an exact binary form, so the tests can compare it with plain equality.
    store->SetFloat("volume", 0.25f);
    store->SetString("name", "Ann");

    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("name"), "Ann");

    // Reading as another type gives the fallback, not a conversion.
    EXPECT_EQ(store->GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("level", "none"), "none");
    EXPECT_EQ(store->GetInt("volume", -1), -1);
    EXPECT_EQ(store->GetString("volume", "none"), "none");
    EXPECT_EQ(store->GetInt("name", -1), -1);
    EXPECT_EQ(store->GetFloat("name", -1.0f), -1.0f);

    // A missing key gives the caller's fallback, or zero or an empty string when the caller passes
    // none.
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_TRUE(store->HasKey("level"));

    // Set replaces the type.
    store->SetString("level", "seven");
    // The earlier 7 must be gone, not hidden behind the string: the int read falls back again.
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "seven");
}

TEST_P(AnyStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that does not exist must do no harm to the others.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // A key set after DeleteAll must stay, even though the same key was among those just wiped.
    store->SetInt("b", 3);
    EXPECT_EQ(store->GetInt("b"), 3);
    // Save reports success for the in-memory kind too, so callers need not know which store they
    // hold.
    EXPECT_TRUE(store->Save());
}

TEST_P(AnyStoreTest, EntriesListEveryKeyWithItsTypedValue) {
    store->SetInt("level", 7);
    store->SetFloat("volume", 0.25f);
    store->SetString("name", "Ann");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    store->SetInt("retyped", 3);
    store->SetString("retyped", "three");

    // "gone" must not be listed, and "retyped" appears once, with its later type. The map orders
    // by key, so the order of the Set calls plays no part in the comparison.
    const std::map<std::string, engine::SettingsValue> expected = {
        {"level", 7},
        {"name", std::string("Ann")},
        {"retyped", std::string("three")},
        {"volume", 0.25f}};
    // Unsaved changes are what the game reads, so they are listed too.
    EXPECT_EQ(store->Entries(), expected);
    // Saving moves pending changes to their saved state, which must not change, drop or double an
    // entry in the listing.
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->Entries(), expected);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
}

// The last lambda names the runs after the kind, as in
// Stores/AnyStoreTest.DeleteKeyAndDeleteAll/Sqlite.
INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStoreTest,
    ::testing::Values(
        StoreKind{"InMemory", [](const std::string&) { return SettingsStore::CreateInMemory(); }},
        StoreKind{"Sqlite", [](const std::string& dir) { return SettingsStore::OpenFile(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreCurrent, DefaultsToMemoryAndCanBeReplaced) {
    SettingsStore::Current().SetInt("x", 1);
    EXPECT_EQ(SettingsStore::Current().GetInt("x"), 1);
    auto fresh = SettingsStore::CreateInMemory();
    SettingsStore::SetCurrent(fresh);
    // Comparing addresses proves that the very store passed in is in use and not a copy of it.
    EXPECT_EQ(&SettingsStore::Current(), fresh.get());
    EXPECT_FALSE(SettingsStore::Current().HasKey("x"));
    SettingsStore::SetCurrent(nullptr);
}

// --- The SQLite file ----------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
  protected:
    // Tests that hold a lock on the file pass 0, so that they need not sit out the default second.
    std::shared_ptr<SqliteSettingsStore> Open(int busyTimeoutMs = 1000) {
        return SqliteSettingsStore::Open(dir.Path(), busyTimeoutMs);
    }
    std::string StorePath() const { return dir.File(SqliteSettingsStore::kFileName); }

    // Counts committed transactions: the header's change counter moves once per commit.
    uint32_t ChangeCounter() const {
        // SQLite keeps the counter as four big-endian bytes at offset 24 of the file header, hence
        // the 28 bytes needed. Bytes 00 00 01 02 give 1 * 256 + 2 = 258. A missing or shorter file
        // counts as 0.
        const auto bytes = engine::ReadFile(StorePath());
        if (!bytes || bytes->size() < 28) return 0;
        uint32_t counter = 0;
        for (int i = 24; i < 28; ++i) {
            // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed
            // and would overwrite the higher bytes.
            counter = (counter << 8) | static_cast<unsigned char>((*bytes)[i]);
        }
        return counter;
    }

    // Lists the files a store has moved aside, known by the marker in their names. An empty result
    // means that the original was left in place.
    std::vector<std::string> BrokenFiles() const {
        std::vector<std::string> broken;
        for (const auto& name : dir.Names()) {
            if (name.find(".broken-") != std::string::npos) broken.push_back(name);
        }
        return broken;
    }

    // Runs SQL on the store file through a connection of its own.
    void RawSql(const std::string& sql) const {
        sqlite3* db = nullptr;
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // The message is allocated by SQLite and must be freed with its own function, after the
        // line above has printed it. Freeing null is a no-op, which covers the case of success.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    TempDirectory dir;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenWithTheirTypes) {
    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after "a".
    const std::string nulInside("a\0b", 3);
    // Would end a quoted literal if it were pasted into SQL text, so it must come back as an
    // ordinary key.
    const std::string hostileKey = "x'); DROP TABLE settings; --";
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("pi", 3.14159274f);
        // The smallest positive float there is; any rounding on the way to the file would turn it
        // into 0.
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a double into NULL, so this checks that it still comes back
        // as a NaN and not as a missing value.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("empty", "");
        store->SetString("unicode", "Zoë 🍬");
        store->SetString(nulInside, nulInside);
        store->SetString(hostileKey, "'\"");
        // Both types are set before a single Save; the later one must win in the file as it does
        // in memory.
        store->SetInt("retyped", 5);
        store->SetString("retyped", "five");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("pi"), 3.14159274f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so equality cannot be used. The fallback of 1 makes a lost
    // key fail the check.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_TRUE(store->HasKey("empty"));
    // The fallback differs from the stored value, which tells an empty string apart from a missing
    // key.
    EXPECT_EQ(store->GetString("empty", "fallback"), "");
    EXPECT_EQ(store->GetString("unicode"), "Zoë 🍬");
    EXPECT_EQ(store->GetString(nulInside), nulInside);
    EXPECT_EQ(store->GetString(hostileKey), "'\"");
    EXPECT_EQ(store->GetString("retyped"), "five");
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_EQ(store->GetInt("pi", -1), -1);
    EXPECT_EQ(store->GetFloat("max", -1.0f), -1.0f);
}

TEST_F(SqliteStoreTest, OnlySavedChangesReachTheFile) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetInt("deleted", 2);
        ASSERT_TRUE(store->Save());
        // None of these three changes is saved, and destroying the store must not save them
        // either. The next block therefore expects the old 1, no "new", and "deleted" still at 2.
        store->SetInt("kept", 100);
        store->SetInt("new", 3);
        store->DeleteKey("deleted");
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("kept"), 1);
        EXPECT_FALSE(store->HasKey("new"));
        EXPECT_EQ(store->GetInt("deleted"), 2);
        // Here the key comes from the file and not from a Set in this session, so the deletion has
        // to reach an existing row.
        store->DeleteKey("deleted");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("deleted"));
        EXPECT_TRUE(store->HasKey("kept"));
        // Dropped with the store like any unsaved change; the next block still finds "kept".
        store->DeleteAll();
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("kept"));
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
    }
    EXPECT_FALSE(Open()->HasKey("kept"));
}

TEST_F(SqliteStoreTest, DeleteAllAndLaterChangesCommitAsOneTransaction) {
    {
        auto store = Open();
        for (int i = 0; i < 20; ++i) store->SetInt("old" + std::to_string(i), i);
        ASSERT_TRUE(store->Save());
    }
    // Read once the first store is gone, so that the count includes its commits.
    const uint32_t before = ChangeCounter();
    {
        auto store = Open();
        store->DeleteAll();
        for (int i = 0; i < 20; ++i) store->SetString("new" + std::to_string(i), "v");
        // "old3" is wiped by DeleteAll and then set again. The wipe has to take effect before the
        // new values are written, or 33 would be lost.
        store->SetInt("old3", 33);
        // Set and deleted within one batch, so nothing of it may reach the file.
        store->DeleteKey("new0");
        ASSERT_TRUE(store->Save());
        // One step for the wipe, the 21 sets and the delete together. With a commit per change the
        // counter would have moved much further, and a crash between two commits could leave a
        // half-changed file.
        EXPECT_EQ(ChangeCounter(), before + 1);
        // Nothing pending: no write at all.
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(ChangeCounter(), before + 1);
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("old0"));
    EXPECT_EQ(store->GetInt("old3"), 33);
    EXPECT_FALSE(store->HasKey("new0"));
    EXPECT_EQ(store->GetString("new19"), "v");
}

TEST_F(SqliteStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    // A timeout of 0 makes the Save against the lock fail without a wait.
    auto store = Open(0);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    // Builds up a pending state in which order matters: "a" is changed, then wiped with the rest,
    // then "b" is added. The retry must carry out both the wipe and the add.
    store->SetInt("a", 2);
    store->DeleteAll();
    store->SetInt("b", 3);

    LogCapture log;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until the rollback below,
    // which changes nothing in the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->Save());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].message.find("Could not store preference value"), std::string::npos);

    // No Set comes between the two saves, so the checks after the reopen can pass only if the
    // failed Save kept its pending changes.
    EXPECT_TRUE(store->Save());
    store.reset();
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("a"));
    EXPECT_EQ(reopened->GetInt("b"), 3);
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
    const std::string nested = dir.File("x/y/z");
    auto store = SqliteSettingsStore::Open(nested);
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->FilePath(), nested + "/settings.sqlite3");
    EXPECT_TRUE(std::filesystem::is_regular_file(store->FilePath()));
}

TEST_F(SqliteStoreTest, UnusableFolderGivesAWorkingStoreThatCannotSave) {
    // A regular file sits where the folder should be, so neither the folder nor a database inside
    // it can be created.
    ASSERT_TRUE(engine::WriteFileAtomically(dir.File("blocked"), "a file, not a folder"));
    LogCapture log;
    auto store = SqliteSettingsStore::Open(dir.File("blocked"));
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("a", 1);
    // Values are still kept in memory, so the game can run on without a usable file.
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    // One line for the folder, one for the first failed save; not one per save.
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(SqliteStoreTest, EmptyFileIsAFreshStore) {
    // SQLite takes a file of zero bytes as a new, empty database, so it must not be treated as
    // damaged and moved aside.
    ASSERT_TRUE(engine::WriteFileAtomically(StorePath(), ""));
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(BrokenFiles().empty());
}

// Writes a real store with enough rows to fill several pages.
void FillStore(const std::string& dir) {
    // The store is released on return, so callers can edit the file's bytes or lock it without a
    // connection in the way.
    auto store = SqliteSettingsStore::Open(dir);
    // 300 values of 100 bytes make 30000 bytes before keys and overhead, well over the 8192 that
    // the damaged-page case needs.
    for (int i = 0; i < 300; ++i)
        store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    store->Save();
}

struct BrokenCase {
    const char* name;
    // Leaves something unreadable at the store's path.
    std::function<void(const std::string& dir, const std::string& path)> make;
    const char* reason;  // part of the logged line
};

// Takes WithParamInterface and not TestWithParam, because SqliteStoreTest already derives from
// ::testing::Test and a second such base would be ambiguous.
class BrokenStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStoreTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(dir.Path(), StorePath());
    // Read before the store opens, since opening moves the file. The ASSERT below also catches a
    // case that failed to leave any file.
    const auto original = engine::ReadFile(StorePath());
    ASSERT_TRUE(original);
    // SQLite looks for a journal under this name and may roll it back into the database beside it,
    // so one left from the old file must not meet the fresh store.
    ASSERT_TRUE(engine::WriteFileAtomically(StorePath() + "-journal", "stale journal"));

    LogCapture log;
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    // "key1" occurs in the filled stores and in the foreign table, so finding it would mean that
    // old content had leaked in.
    EXPECT_FALSE(store->HasKey("key1"));

    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string message = log.Errors()[0].message;
    EXPECT_NE(message.find(StorePath()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;

    const std::vector<std::string> broken = BrokenFiles();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(std::regex_match(broken[0], std::regex(R"(settings\.sqlite3\.broken-\d{8}-\d{6})")))
        << broken[0];
    // The old bytes are kept as they were: nothing of the player's is thrown away.
    EXPECT_EQ(engine::ReadFile(dir.File(broken[0])), original);
    // Nothing of the old file is left to be played back into the fresh one.
    EXPECT_FALSE(std::filesystem::exists(StorePath() + "-journal"));

    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
    // Still one: the second open accepted the fresh file and did not move it aside as well.
    EXPECT_EQ(BrokenFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoreTest,
    ::testing::Values(BrokenCase{"Garbage",
                                 [](const std::string&, const std::string& path) {
                                     std::string garbage;
                                     // A fixed pattern (3, 10, 17 and so on, wrapping at 256)
                                     // makes the case repeatable, and its start does not match
                                     // SQLite's file header.
                                     for (int i = 0; i < 5000; ++i)
                                         garbage += static_cast<char>(i * 7 + 3);
                                     engine::WriteFileAtomically(path, garbage);
                                 },
                                 "not a database"},
                      BrokenCase{"DamagedPage",
                                 [](const std::string& dir, const std::string& path) {
                                     FillStore(dir);
                                     std::string bytes = *engine::ReadFile(path);
                                     ASSERT_GT(bytes.size(), 8192u);
                                     // Overwrites the second page, given 4096-byte pages. The
                                     // header in the first page stays whole, so the file still
                                     // passes for a database and the damage shows only when its
                                     // content is checked.
                                     std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xA5');
                                     engine::WriteFileAtomically(path, bytes);
                                 },
                                 "damaged"},
                      BrokenCase{"ForeignDatabase",
                                 [](const std::string&, const std::string& path) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open(path.c_str(), &db);
                                     // A healthy database without a settings table: being readable
                                     // by SQLite is not enough to be accepted as a store.
                                     sqlite3_exec(db,
                                                  "CREATE TABLE scores (who TEXT, points INTEGER);"
                                                  "INSERT INTO scores VALUES ('key1', 10)",
                                                  nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 },
                                 "another kind of database"},
                      BrokenCase{"WrongColumns",
                                 [](const std::string& dir, const std::string& path) {
                                     FillStore(dir);
                                     sqlite3* db = nullptr;
                                     sqlite3_open(path.c_str(), &db);
                                     // Leaves a table of the right name that lacks the value
                                     // column, so a check of the table's name alone would miss it.
                                     sqlite3_exec(
                                         db, "ALTER TABLE settings RENAME COLUMN value TO data",
                                         nullptr, nullptr, nullptr);
                                     sqlite3_close(db);
                                 },
                                 "wrong schema"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, LockedStoreIsLeftAloneNotMovedAside) {
    FillStore(dir.Path());
    const auto original = engine::ReadFile(StorePath());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    // Opened while the other connection holds the lock. A lock says nothing about the file's
    // health, so the store must not take it for damage.
    auto store = Open(0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_FALSE(store->IsPersistent());
    // The lock is already gone here, yet Save still fails: a store that could not open its file
    // does not pick it up later. The last check shows that a new Open does.
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_EQ(engine::ReadFile(StorePath()), original);
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_TRUE(Open()->HasKey("key1"));
}

TEST_F(SqliteStoreTest, StoreOfANewerVersionIsLeftAlone) {
    FillStore(dir.Path());
    // The store must refuse this version, and being unable to save keeps it from overwriting data
    // it may not understand.
    RawSql("PRAGMA user_version = 2");
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(BrokenFiles().empty());
}

TEST_F(SqliteStoreTest, UnreadableRowsAreSkippedAndTheRestIsKept) {
    FillStore(dir.Path());
    RawSql("UPDATE settings SET kind = 0 WHERE key = 'key1'");  // text under the int kind
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    // One bad row costs that key alone; the file stays in use and is not moved aside.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_TRUE(store->HasKey("key2"));
    EXPECT_TRUE(BrokenFiles().empty());
}

// --- A crash in the middle of saving ------------------------------------------------

constexpr int kKeysPerGeneration = 200;

// The child: saves generation after generation, each one rewriting every key, and
// writes a byte to `signal` after each completed Save. Never returns.
[[noreturn]] void SaveGenerationsForever(const std::string& dir, int signal) {
    // If the reader falls behind, a write gives up at once instead of blocking, so the child goes
    // on saving. A signal may be lost this way, but none is sent too many.
    fcntl(signal, F_SETFL, O_NONBLOCK);
    auto store = SqliteSettingsStore::Open(dir);
    // Goes on from the generation in the file, so numbers keep growing from round to round. An
    // empty store reads 0 and starts at 1.
    for (int generation = store->GetInt("generation") + 1; generation < 1000000; ++generation) {
        for (int k = 0; k < kKeysPerGeneration; ++k) {
            store->SetInt("int" + std::to_string(k), generation);
            store->SetString("text" + std::to_string(k), std::to_string(generation) + "-padding");
        }
        store->SetInt("generation", generation);
        // _exit skips the destructors and exit handlers that belong to the test process. The
        // parent sees a normal exit, which fails its check for a death by signal.
        if (!store->Save()) _exit(2);
        const char byte = 's';
        (void)!write(signal, &byte, 1);
    }
    _exit(0);
}

// Half the rounds kill the child while a save is under way (its journal exists, so the
// file holds part of the new generation), half between saves.
TEST_F(SqliteStoreTest, KillDuringSavesLeavesOneWholeGeneration) {
    const std::string journal = StorePath() + "-journal";
    int lastGeneration = 0;
    int killedMidSave = 0;
    for (int round = 0; round < 8; ++round) {
        const bool midSave = round % 2 == 0;
        const int savesBeforeKill = 1 + round;
        const kill_test::Round killed = kill_test::KillDuringWrites(
            savesBeforeKill, midSave ? journal : "",
            [&](int signal) { SaveGenerationsForever(dir.Path(), signal); });
        ASSERT_TRUE(killed.started);
        const int saves = killed.signals;
        ASSERT_GE(saves, savesBeforeKill) << "the saving child stopped early";
        ASSERT_TRUE(WIFSIGNALED(killed.status));
        // A journal left on disk shows that the kill hit an open transaction. This has to be
        // looked at before Open, which rolls the journal back and removes it.
        killedMidSave += std::filesystem::exists(journal);

        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        const int generation = store->GetInt("generation");
        // At least, not exactly: a save may finish just before the kill without its byte being
        // counted. With 5 as the last generation and 3 signals, the file must hold 8 or later.
        EXPECT_GE(generation, lastGeneration + saves);
        int mixed = 0;
        for (int k = 0; k < kKeysPerGeneration; ++k) {
            // Adds 1 for a value from any other generation, so a single stray among the 400 makes
            // the save count as torn.
            mixed += store->GetInt("int" + std::to_string(k)) != generation;
            mixed += store->GetString("text" + std::to_string(k)) !=
                     std::to_string(generation) + "-padding";
        }
        EXPECT_EQ(mixed, 0) << "round " << round << ", generation " << generation;
        EXPECT_TRUE(BrokenFiles().empty());
        lastGeneration = generation;
    }
    // Otherwise the test proved nothing about a torn save.
    EXPECT_GT(killedMidSave, 0);
}

}  // namespace
