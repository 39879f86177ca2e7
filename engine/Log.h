#pragma once
// The one logger of the game. Every line has a category (the developer overlay's
// filter) and a name (who speaks). Sinks can be attached: stderr by default, the
// overlay and tests add their own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string category;
    std::string name;
    std::string message;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view category, std::string_view name, std::string_view message);
    static void Warning(std::string_view category, std::string_view name, std::string_view message);
    static void Error(std::string_view category, std::string_view name, std::string_view message);
    static void Write(LogLevel level, std::string_view category, std::string_view name,
                      std::string_view message);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lines below this level do not reach stderr (sinks still get every line).
    static void SetStderrLevel(LogLevel level);
};

}  // namespace engine
