/*
 * Files each status line twice: in its category, where a newer message overwrites the older one of
 * the same name, and in a history that drops its oldest line past the limit. Both stores hold
 * their own copies of the text, and every change moves the version.
 */
#include "debug/DebugLog.h"

void DebugLog::Add(std::string_view category, std::string_view name, std::string_view message) {
    ++version_;
    auto it = categories_.find(category);
    if (it == categories_.end()) it = categories_.emplace(std::string(category), Category{}).first;
    std::vector<DebugLine>& lines = it->second.lines;
    bool found = false;
    // Overwriting in place keeps a name at the position where it first spoke, so the list does not
    // jump about as messages change.
    for (DebugLine& line : lines) {
        if (line.name != name) continue;
        line.message = message;
        found = true;
        break;
    }
    if (!found) lines.push_back({std::string(category), std::string(name), std::string(message)});
    history_.push_back({std::string(category), std::string(name), std::string(message)});
    while (history_.size() > kHistoryLength) history_.pop_front();
}

void DebugLog::Clear() {
    categories_.clear();
    history_.clear();
    ++version_;
}

// The pointer reaches into the store, so use or copy it before the next Add or Clear.
const std::string* DebugLog::Last(std::string_view category, std::string_view name) const {
    const auto it = categories_.find(category);
    if (it == categories_.end()) return nullptr;
    for (const DebugLine& line : it->second.lines)
        if (line.name == name) return &line.message;
    return nullptr;
}

std::vector<std::string> DebugLog::Categories() const {
    std::vector<std::string> out;
    for (const auto& [name, category] : categories_) out.push_back(name);
    return out;
}

std::vector<DebugLine> DebugLog::LinesOf(std::string_view category) const {
    const auto it = categories_.find(category);
    return it == categories_.end() ? std::vector<DebugLine>{} : it->second.lines;
}

std::string DebugLog::Format(std::string_view category, std::string_view name,
                             std::string_view message) {
    std::string out = "[";
    out += category;
    out += "] ";
    out += name;
    out += ": ";
    out += message;
    return out;
}
