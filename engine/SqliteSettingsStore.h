#pragma once
// The settings store the app keeps on disk: one SQLite file in the data folder.
// Reads come from memory; changes are buffered and Save() writes them all in one
// transaction. A file that cannot be read is moved aside (the player's old save is
// kept for inspection, never deleted) and a fresh store starts.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/SettingsStore.h"
#include "engine/SettingsValues.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.sqlite3";

    // Opens or creates `<directory>/settings.sqlite3`, creating the directory. Never
    // fails: when the file cannot be used at all (no permission, locked by another
    // process, written by a newer version) the store works in memory only, Save()
    // returns false and IsPersistent() tells. `busyTimeoutMs` is how long to wait
    // for another process holding the file's lock.
    static std::shared_ptr<SqliteSettingsStore> Open(const std::string& directory,
                                                     int busyTimeoutMs = 1000);

    // Changes not saved are dropped, as after a crash.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    int GetInt(const std::string& key, int fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::map<std::string, SettingsValue> Entries() const override { return values_.All(); }

    bool Save() override;

    const std::string& FilePath() const { return path_; }
    bool IsPersistent() const { return db_ != nullptr; }

  private:
    enum class OpenResult { Ok, Broken, Unusable };

    explicit SqliteSettingsStore(std::string path);
    OpenResult TryOpen(int busyTimeoutMs, std::string& reason);
    OpenResult CheckSchema(std::string& reason);
    OpenResult LoadRows(std::string& reason);
    bool Prepare(const char* sql, sqlite3_stmt*& statement);
    bool Run(sqlite3_stmt* statement);
    bool WriteChange(const std::string& key, const std::optional<SettingsValue>& value);
    void Close();
    void Change(const std::string& key, SettingsValue value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string lastError_;
    bool reportedNotOpen_ = false;

    SettingsValues values_;
    // What Save must write: a wipe first if DeleteAll was called, then each changed
    // key with its new value (nullopt: deleted).
    bool clearAll_ = false;
    std::map<std::string, std::optional<SettingsValue>> changes_;
};

}  // namespace engine
