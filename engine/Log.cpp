/*
 * Sends each log line to stderr and to the attached sinks. The level helpers all end in Write,
 * which builds one LogLine, prints it if its level is high enough, and then hands it to the sinks
 * in the order they were added. The sink list, the next id and the stderr threshold live in one
 * shared state.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Sinks {
    std::vector<std::pair<int, Log::Sink>> list;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Warning;
};

// Built on first use, so logging from another file's static initialiser finds it ready.
Sinks& State() {
    static Sinks sinks;
    return sinks;
}

const char* LevelText(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view c, std::string_view n, std::string_view m) {
    Write(LogLevel::Info, c, n, m);
}
void Log::Warning(std::string_view c, std::string_view n, std::string_view m) {
    Write(LogLevel::Warning, c, n, m);
}
void Log::Error(std::string_view c, std::string_view n, std::string_view m) {
    Write(LogLevel::Error, c, n, m);
}

void Log::Write(LogLevel level, std::string_view category, std::string_view name,
                std::string_view message) {
    // Owned copies give the terminated strings that "%s" needs; a string_view need not end in a
    // zero.
    LogLine line{level, std::string(category), std::string(name), std::string(message)};
    Sinks& s = State();
    if (level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %s/%s: %s\n", LevelText(level), line.category.c_str(),
                     line.name.c_str(), line.message.c_str());
    }
    // Copy so a sink may add or remove sinks while we call it.
    auto sinks = s.list;
    // A sink removed during this loop still gets the current line; one added gets its first line
    // with the next Write.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    Sinks& s = State();
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer sink.
    s.list.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& list = State().list;
    std::erase_if(list, [id](const auto& p) { return p.first == id; });
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

}  // namespace engine
