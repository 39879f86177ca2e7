#pragma once
// The command line of the programs, open to content code: a room registers the
// options it understands before the program parses its arguments, and reads the
// values later (or reacts in the handler, called while parsing).
//
//   AppOptions::Register("--level", true, "N  start level N", [](const std::string& v) {
//       return ParseInt(v).has_value();   // false: the value is refused
//   });
//   ...
//   if (auto v = AppOptions::Value("--level")) StartAt(std::stoi(*v));
//
// Registration must happen before Parse: put it in the room's registration function
// that content/Content.cpp calls (static initialisers in a library are not linked).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AppOptions {
  public:
    // Returns false when the value is not acceptable; Parse then fails with a message.
    using Handler = std::function<bool(const std::string& value)>;

    // `name` includes the dashes ("--seed"). `help` is one line; when the option takes
    // a value, start it with the value's name ("N  run N frames"). Registering a name
    // again replaces it.
    static void Register(const std::string& name, bool takesValue, const std::string& help,
                         Handler handler = nullptr);
    static bool IsRegistered(const std::string& name);

    // Parses argv[1..]; false with `error` set on an unknown option, a missing value or
    // a value a handler refused. "--name=value" is accepted too.
    static bool Parse(int argc, char** argv, std::string& error);
    static bool Parse(const std::vector<std::string>& args, std::string& error);

    static bool Has(const std::string& name);  // given on the command line
    static std::optional<std::string> Value(const std::string& name);

    // A value the game can judge only once its content is loaded ("--level 99" where
    // there are 12 levels): the program ends with the first such message and status 2.
    static void Refuse(const std::string& message);
    static std::optional<std::string> Refusal();

    // The option list for --help, one line per option, in registration order.
    static std::string HelpText();
    // Forgets registrations, parsed values and the refusal (tests).
    static void Reset();
};

}  // namespace engine
