#pragma once
// The developer overlay's memory: the last status line of each name in each category,
// and the latest lines in the order they came. Nothing of the game reads it back.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct DebugLine {
    std::string category;
    std::string name;
    std::string message;
};

class DebugLog {
  public:
    static constexpr size_t kHistoryLength = 64;

    void Add(std::string_view category, std::string_view name, std::string_view message);
    void Clear();

    // The last message of `name` in `category`, nullptr when none came yet.
    const std::string* Last(std::string_view category, std::string_view name) const;
    // Categories in name order; each one's names in the order they first spoke.
    std::vector<std::string> Categories() const;
    std::vector<DebugLine> LinesOf(std::string_view category) const;
    // The latest lines, oldest first, at most kHistoryLength.
    const std::deque<DebugLine>& history() const { return history_; }
    // Grows with every line: a view redraws only when it moved.
    unsigned long long version() const { return version_; }

    // One line as the overlay and the simulator's --log write it.
    static std::string Format(std::string_view category, std::string_view name,
                              std::string_view message);

  private:
    struct Category {
        std::vector<DebugLine> lines;  // one per name, in first-spoken order
    };
    std::map<std::string, Category, std::less<>> categories_;
    std::deque<DebugLine> history_;
    unsigned long long version_ = 0;
};
