#pragma once
#include <string>
#include <vector>

#include "tests/support/PassThroughStore.h"

// Passes every call on to an in-memory store and notes the writes and the flushes.
class RecordingStore : public game_test::PassThroughStore {
  public:
    std::vector<std::string> calls;

    int Saves() const {
        int n = 0;
        for (const std::string& c : calls) n += c == "Save";
        return n;
    }

  protected:
    void Before(Change change, const std::string& key) override {
        if (change == Change::Set) calls.push_back(key);
        if (change == Change::Save) calls.push_back("Save");
    }
};
