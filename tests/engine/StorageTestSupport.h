/*
 * Gives a test a unique folder on disk and a record of log lines, each held for the lifetime of
 * one object. Constructors acquire and destructors release, so a test that returns early still
 * leaves nothing behind. Copying is deleted because two copies would release the same folder or
 * sink id.
 */
#pragma once
// Helpers for the tests of the engine's file, settings and web code: a scratch
// folder that cleans up after itself, and a log sink that keeps what was said.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine_test {

class TempDirectory {
  public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "match3-test-XXXXXX").string();
        // mkdtemp replaces the X's in place. On failure path_ stays empty, which tells the
        // destructor to remove nothing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Ends with '/'.
    std::string Path() const { return path_ + "/"; }
    std::string File(const std::string& name) const { return Path() + name; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // The iterator gives entries in no set order and does not go into subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::string path_;
};

class LogCapture {
  public:
    LogCapture() {
        // The sink keeps this, so the object must stay at one address until RemoveSink.
        id_ = engine::Log::AddSink([this](const engine::LogLine& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogLine> Errors() const {
        std::vector<engine::LogLine> errors;
        for (const auto& line : lines_) {
            if (line.level == engine::LogLevel::Error) errors.push_back(line);
        }
        return errors;
    }

  private:
    int id_ = 0;
    std::vector<engine::LogLine> lines_;
};

}  // namespace engine_test
