#pragma once
// The key-value settings store the game keeps its save in: int, float and string
// values under string keys. Writes are buffered until Save(), which commits them all
// at once, so a crash leaves either the old or the new state, never a mix.
#include <map>
#include <memory>
#include <string>

#include "engine/SettingsValues.h"

namespace engine {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& fallback = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Every key with its value and type, saved or not yet (a script's dump, tools).
    virtual std::map<std::string, SettingsValue> Entries() const = 0;

    // Commits every change since the last Save in one transaction. False (and an
    // error in the log) when it could not be written; the changes stay pending and
    // the next Save tries again.
    virtual bool Save() = 0;

    // The store of the current game (each game has its own save). A game takes the
    // store set while no game was running when it first asks; SetCurrent during a game
    // sets that game's store.
    static SettingsStore& Current();
    static void SetCurrent(std::shared_ptr<SettingsStore> store);

    // An in-memory store (tests, headless runs that must not touch the disk).
    static std::shared_ptr<SettingsStore> CreateInMemory();
    // The SQLite store in `directory` (created if missing). A file that cannot be
    // opened or read is moved aside with a timestamp and a fresh store starts.
    static std::shared_ptr<SettingsStore> OpenFile(const std::string& directory);
};

}  // namespace engine
