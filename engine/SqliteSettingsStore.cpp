/*
 * Keeps typed key/value settings in memory and mirrors them to an SQLite database. Open runs
 * TryOpen, which sets up the connection, checks the schema, loads the rows and prepares the
 * statements; a Broken result moves the file aside and tries once more, while an Unusable one
 * leaves the file where it is. Setters and deletes touch only values_, which answers reads, and
 * the pending pair clearAll_ and changes_, which Save replays in one transaction. A null db_ marks
 * the memory-only state: everything but Save still works then.
 */
#include "engine/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/platform/SaveFiles.h"

namespace engine {
namespace {

constexpr std::string_view kLogCategory = "Storage";
constexpr std::string_view kLogName = "SettingsStore";

// Stored as the file's user_version. Raising it without an upgrade step would send existing
// version 1 files into the unknown-version branch of CheckSchema, and they would be moved aside.
constexpr int kSchemaVersion = 1;
// "M3ST": tells our store apart from any other SQLite file left at the same path.
constexpr int kApplicationId = 0x4D335354;

// These numbers are written to the kind column and repeated in its CHECK constraint, so changing
// one would make existing rows load as the wrong kind or be skipped.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

// The value column has no declared type, so SQLite keeps each value exactly as bound.
constexpr const char* kCreateSchema =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value)";

// The files SQLite may keep next to the store; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// Uses lstat, so a symbolic link counts as existing even when its target is gone, and MoveAside
// will not pick a name such a link already occupies.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Extended result codes keep the primary code in the low byte, so the mask lets every variant
// match: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT. Other failures, such as
// a locked file or a full disk, say nothing bad about the contents and must not cause a move.
bool IsBrokenFileCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the store and its companion files to `<path>.broken-YYYYMMDD-HHMMSS`
// (plus a counter if that name is taken). Returns the new name, or nullopt with
// `error` set when the main file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".broken-" + LocalTimestamp();
    std::string target = base;
    // Two moves within one second share a timestamp, so the second gets "-2", the next "-3". The
    // journal name is tested too, so that a journal from an earlier move is not overwritten.
    for (int n = 2; FileExists(target) || FileExists(target + "-journal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // A missing main file is not an error: the rename is skipped and any leftover companions are
    // still moved. If the rename fails, the companions stay beside the file they belong to.
    if (FileExists(path) && std::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::string from = path + suffix;
        if (!FileExists(from)) continue;
        // A journal left behind would be played back into the fresh store.
        if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) std::remove(from.c_str());
    }
    return target;
}

}  // namespace

// The returned pointer is never null. Every failure path returns a store whose db_ is null, which
// is what IsPersistent and Save look at.
std::shared_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& directory,
                                                               int busyTimeoutMs) {
    std::string dir = directory.empty() ? std::string("./") : directory;
    if (dir.back() != '/') dir += '/';
    // The constructor is private, so std::make_shared could not call it; hence the plain new.
    std::shared_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(dir + kFileName));
    const std::string& path = store->path_;

    if (!EnsureDirectory(dir)) {
        Log::Error(kLogCategory, kLogName,
                   "Cannot create the folder " + dir + "; settings will not be saved this run");
        return store;
    }

    std::string reason;
    OpenResult result = store->TryOpen(busyTimeoutMs, reason);
    if (result == OpenResult::Broken) {
        // The connection must be closed before the rename, or it would go on using the moved file.
        // It also frees the handle that the second TryOpen would otherwise overwrite.
        store->Close();
        std::string moveError;
        if (const auto aside = MoveAside(path, moveError)) {
            Log::Error(kLogCategory, kLogName,
                       "Settings store " + path + " could not be read (" + reason +
                           "); moved it to " + *aside + " and started a fresh store");
            // There is just one retry. If the fresh file also comes back Broken, it falls through
            // to the check below and the store runs in memory.
            result = store->TryOpen(busyTimeoutMs, reason);
        } else {
            reason += "; could not move it aside: " + moveError;
            result = OpenResult::Unusable;
        }
    }
    if (result != OpenResult::Ok) {
        store->Close();
        Log::Error(kLogCategory, kLogName,
                   "Settings store " + path + " cannot be used (" + reason +
                       "); settings will not be saved this run");
    }
    return store;
}

SqliteSettingsStore::SqliteSettingsStore(std::string path) : path_(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    Close();
}

// Drops unsaved changes as well as the connection. Pointers are set to null as they are released,
// so a second call, such as the destructor's after a failed Open, does nothing harmful.
void SqliteSettingsStore::Close() {
    for (sqlite3_stmt** statement :
         {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        // Statements go before the connection, because sqlite3_close_v2 keeps a connection alive
        // until its last statement is finalized. Finalizing a null statement is a no-op, so a
        // half-finished TryOpen is handled too.
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    values_.Clear();
    clearAll_ = false;
    changes_.clear();
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::TryOpen(int busyTimeoutMs,
                                                             std::string& reason) {
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can hand back a handle even when opening fails. It carries the error text and still
    // has to be closed, which Open does through Close on every result but Ok.
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsBrokenFileCode(rc) ? OpenResult::Broken : OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    // The classic rollback journal rather than WAL: saves are rare and small, so its
    // extra syncs cost nothing the player notices, the store stays one file between
    // saves, and it needs no shared memory (works on any file system, the browser's
    // too). synchronous=FULL makes a committed Save survive a power cut, not only a
    // crash of the game.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        // Opening does not read the file's contents, so a file that is not a database may first be
        // noticed here or in CheckSchema rather than at the open call.
        const int prc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        if (prc != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return IsBrokenFileCode(prc) ? OpenResult::Broken : OpenResult::Unusable;
        }
    }

    OpenResult result = CheckSchema(reason);
    if (result != OpenResult::Ok) return result;
    result = LoadRows(reason);
    if (result != OpenResult::Ok) return result;

    // Prepared last because the statements name the settings table: compiling them fails until
    // CheckSchema has created or confirmed it.
    if (!Prepare("BEGIN IMMEDIATE", begin_) || !Prepare("COMMIT", commit_) ||
        !Prepare("ROLLBACK", rollback_) ||
        !Prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)",
                 upsert_) ||
        !Prepare("DELETE FROM settings WHERE key = ?1", delete_) ||
        !Prepare("DELETE FROM settings", deleteAll_)) {
        reason = lastError_;
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::CheckSchema(std::string& reason) {
    // Reads one integer from a fixed query; false with `reason` set on failure.
    int failedCode = SQLITE_OK;
    // A query that yields no row counts as a failure too. The message is copied before the
    // statement is finalized, and failedCode keeps the code for failure() to classify.
    auto queryInt = [&](const char* sql, sqlite3_int64& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
        if (rc != SQLITE_ROW) {
            reason = sqlite3_errmsg(db_);
            failedCode = rc;
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_ROW;
    };
    auto failure = [&] {
        return IsBrokenFileCode(failedCode) ? OpenResult::Broken : OpenResult::Unusable;
    };

    // Catches damaged pages that a plain read of the table might step around.
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        std::string verdict;
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
        } else {
            reason = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW)
            return IsBrokenFileCode(rc) ? OpenResult::Broken : OpenResult::Unusable;
        // The check is limited to one problem, so the first row is enough: it is either "ok" or a
        // description of the damage. Line breaks are flattened to keep the log entry on one line.
        if (verdict != "ok") {
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            reason = "damaged: " + verdict;
            return OpenResult::Broken;
        }
    }

    sqlite3_int64 version = 0, applicationId = 0, objects = 0;
    if (!queryInt("PRAGMA user_version", version) ||
        !queryInt("PRAGMA application_id", applicationId) ||
        !queryInt("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", objects)) {
        return failure();
    }

    // All three being zero means a new or empty database. Testing objects alone would let the
    // schema be created inside a foreign database that has no tables yet but carries its own id.
    if (objects == 0 && version == 0 && applicationId == 0) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; COMMIT";
        const int rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            reason = std::string("cannot create the store: ") + sqlite3_errmsg(db_);
            // sqlite3_exec stops at the first failing statement, so the transaction may still be
            // open. Autocommit is off exactly while one is.
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return IsBrokenFileCode(rc) ? OpenResult::Broken : OpenResult::Unusable;
        }
        return OpenResult::Ok;
    }
    // Tested before the version, since another application's user_version means nothing here.
    if (applicationId != kApplicationId) {
        reason = "not a settings store: another kind of database";
        return OpenResult::Broken;
    }
    if (version > kSchemaVersion) {
        // A newer game wrote it; leave the player's save alone for that game.
        reason = "written by a newer version (schema " + std::to_string(version) + ")";
        return OpenResult::Unusable;
    }
    if (version != kSchemaVersion) {
        reason = "unknown schema version " + std::to_string(version);
        return OpenResult::Broken;
    }

    std::vector<std::string> columns;
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('settings')", -1,
                                    &statement, nullptr);
        // Each row sets rc back to SQLITE_OK to keep the loop going, so it ends with SQLITE_DONE
        // on success or an error code. A missing table gives no rows, and the empty list then
        // fails the comparison below.
        while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* name = sqlite3_column_text(statement, 0);
            columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return IsBrokenFileCode(rc) ? OpenResult::Broken : OpenResult::Unusable;
    }
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        reason = "wrong schema: no settings table with columns key, kind, value";
        return OpenResult::Broken;
    }
    return OpenResult::Ok;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::LoadRows(std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &statement, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Reset at the top because the body leaves through several continue statements, and the
        // loop condition needs SQLITE_OK to step again.
        rc = SQLITE_OK;
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        // Built from pointer and byte count, so a zero byte inside the text does not cut it short.
        const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                              static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        const sqlite3_int64 kind = sqlite3_column_int64(statement, 1);
        const int type = sqlite3_column_type(statement, 2);
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
            // SQLite integers have 64 bits. A stored 3000000000 does not fit an int, so the row is
            // counted as skipped rather than wrapped to a negative number.
            if (value >= INT_MIN && value <= INT_MAX) {
                values_.Set(key, static_cast<int>(value));
                continue;
            }
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values_.Set(key, static_cast<float>(sqlite3_column_double(statement, 2)));
            continue;
        } else if (kind == kKindFloat && type == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            values_.Set(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (kind == kKindString && type == SQLITE_TEXT) {
            values_.Set(
                key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                                 static_cast<size_t>(sqlite3_column_bytes(statement, 2))));
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        // An error partway through would otherwise leave some of the settings loaded.
        values_.Clear();
        return IsBrokenFileCode(rc) ? OpenResult::Broken : OpenResult::Unusable;
    }
    // Rows we cannot decode are left in the file rather than costing the whole save.
    if (skipped > 0) {
        Log::Warning(kLogCategory, kLogName,
                     "Settings store " + path_ + ": ignored " + std::to_string(skipped) +
                         " entries with an unreadable value");
    }
    return OpenResult::Ok;
}

bool SqliteSettingsStore::Prepare(const char* sql, sqlite3_stmt*& statement) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
        SQLITE_OK) {
        return true;
    }
    lastError_ = sqlite3_errmsg(db_);
    return false;
}

// Runs a statement and makes it ready for reuse. The error text is taken before the reset.
// Clearing the bindings matters because WriteChange binds pointers to strings it does not own,
// which must not stay attached after the call.
bool SqliteSettingsStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool SqliteSettingsStore::WriteChange(const std::string& key,
                                      const std::optional<SettingsValue>& value) {
    sqlite3_stmt* statement = value ? upsert_ : delete_;
    // SQLITE_STATIC means SQLite does not copy the text, so key and value must stay unchanged
    // until Run returns. Save passes entries of changes_, which it does not modify during its
    // loop. The key is parameter 1 in both statements.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(statement, 2, kKindInt);
            sqlite3_bind_int(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(statement, 2, kKindFloat);
            if (std::isnan(*f)) {
                sqlite3_bind_null(statement, 3);
            } else {
                sqlite3_bind_double(statement, 3, *f);
            }
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_int(statement, 2, kKindString);
            // An empty string is bound as empty text, not NULL, because data() is never null, so
            // LoadRows reads it back as a string.
            sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    return Run(statement);
}

bool SqliteSettingsStore::Save() {
    if (!db_) {
        // Open already explained why; say it once more, not on every save.
        if (!reportedNotOpen_) {
            Log::Error(kLogCategory, kLogName,
                       "Could not store preference value: " + path_ + " is not open");
        }
        reportedNotOpen_ = true;
        return false;
    }
    // With nothing pending, the file is not touched and no lock is taken.
    if (!clearAll_ && changes_.empty()) return true;

    // One transaction per save: a kill at any moment leaves the old or the new
    // generation of keys, never a mix.
    bool ok = Run(begin_);
    // The wipe must come before the changes, which were made after DeleteAll and would otherwise
    // be erased with the old rows.
    if (ok && clearAll_) ok = Run(deleteAll_);
    for (auto it = changes_.begin(); ok && it != changes_.end(); ++it) {
        ok = WriteChange(it->first, it->second);
    }
    if (ok) ok = Run(commit_);
    if (!ok) {
        // Copied first because a failing rollback would overwrite lastError_. The rollback is
        // skipped when no transaction is open, as when BEGIN failed or SQLite already rolled back
        // by itself.
        const std::string error = lastError_;
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
        Log::Error(kLogCategory, kLogName,
                   "Could not store preference value: saving " + path_ + " failed (" + error + ")");
        return false;
    }
    // Pending changes are forgotten only after the commit. A failed save keeps them, so the next
    // Save tries the whole set again.
    clearAll_ = false;
    changes_.clear();
    platform::SaveFilesWritten();
    return true;
}

bool SqliteSettingsStore::HasKey(const std::string& key) const {
    return values_.Has(key);
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    values_.Erase(key);
    // After a wipe the key is gone from the file anyway.
    if (clearAll_) {
        changes_.erase(key);
    } else {
        // Recorded even if the key was not present; the DELETE then matches no row. It also
        // replaces a pending new value for the same key.
        changes_[key] = std::nullopt;
    }
}

void SqliteSettingsStore::DeleteAll() {
    values_.Clear();
    // Earlier pending changes are dropped because the wipe overrides them. The file keeps its rows
    // until Save.
    changes_.clear();
    clearAll_ = true;
}

// Like the other getters, answers from values_, so a change is visible before it is saved.
int SqliteSettingsStore::GetInt(const std::string& key, int fallback) const {
    return values_.Get(key, fallback);
}

float SqliteSettingsStore::GetFloat(const std::string& key, float fallback) const {
    return values_.Get(key, fallback);
}

std::string SqliteSettingsStore::GetString(const std::string& key,
                                           const std::string& fallback) const {
    return values_.Get(key, fallback);
}

void SqliteSettingsStore::Change(const std::string& key, SettingsValue value) {
    // The copy goes to changes_ before the value is moved into values_; the other order would
    // queue a moved-from value. Repeated changes to one key share an entry, so setting 1, 2 and 3
    // writes just 3.
    changes_[key] = value;
    values_.Set(key, std::move(value));
}

// The argument's type selects the alternative held by SettingsValue, and WriteChange derives the
// stored kind from it.
void SqliteSettingsStore::SetInt(const std::string& key, int value) {
    Change(key, value);
}
void SqliteSettingsStore::SetFloat(const std::string& key, float value) {
    Change(key, value);
}
void SqliteSettingsStore::SetString(const std::string& key, const std::string& value) {
    Change(key, value);
}

}  // namespace engine
