/*
 * Keeps registered options, parsed values and one refusal message in a single process-wide
 * registry. Parse looks up each argument among the options, lets the handler judge its value and
 * stores what was accepted for Has and Value to read. Refuse works apart from Parse and only
 * records a message.
 */
#include "engine/AppOptions.h"

#include <map>

namespace engine {
namespace {

struct Option {
    std::string name;
    bool takesValue;
    std::string help;
    AppOptions::Handler handler;
};

struct Registry {
    std::vector<Option> options;
    std::map<std::string, std::string> values;
    std::optional<std::string> refusal;
};

// Built on first call, so registration works at any point of start-up.
Registry& Reg() {
    static Registry r;
    return r;
}

// The pointer goes into the options vector and is good until an option is added or the registry is
// reset.
Option* FindOption(const std::string& name) {
    for (auto& o : Reg().options)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

void AppOptions::Register(const std::string& name, bool takesValue, const std::string& help,
                          Handler handler) {
    // Overwriting in place keeps the option's position in the help text; a value already parsed
    // stays.
    if (Option* o = FindOption(name)) {
        *o = {name, takesValue, help, std::move(handler)};
        return;
    }
    Reg().options.push_back({name, takesValue, help, std::move(handler)});
}

bool AppOptions::IsRegistered(const std::string& name) {
    return FindOption(name) != nullptr;
}

bool AppOptions::Parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

bool AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only names with dashes are split, at the first '=': "--level=a=b" gives "--level" and
        // "a=b". inlineValue is kept apart from value because "--level=" gives an empty value that
        // still counts as given.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        Option* o = FindOption(name);
        if (!o) {
            error = "unknown option " + name + " (see --help)";
            return false;
        }
        if (o->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Advancing i consumes the value, so the loop does not look it up as an option.
            value = args[++i];
        } else if (!o->takesValue && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        // The handler runs before the value is stored, so a refused one never shows in Value;
        // options accepted earlier in the same call stay stored. A repeated option runs its
        // handler again and the last value wins. An option without a value is stored as an empty
        // string, which is why Has counts keys.
        if (o->handler && !o->handler(value)) {
            error = "bad value for " + name + ": \"" + value + "\"";
            return false;
        }
        Reg().values[name] = value;
    }
    return true;
}

bool AppOptions::Has(const std::string& name) {
    return Reg().values.count(name) > 0;
}

std::optional<std::string> AppOptions::Value(const std::string& name) {
    auto it = Reg().values.find(name);
    if (it == Reg().values.end()) return std::nullopt;
    return it->second;
}

void AppOptions::Refuse(const std::string& message) {
    if (!Reg().refusal) Reg().refusal = message;
}

std::optional<std::string> AppOptions::Refusal() {
    return Reg().refusal;
}

std::string AppOptions::HelpText() {
    std::string out;
    for (const auto& o : Reg().options) {
        std::string head = "  " + o.name;
        std::string help = o.help;
        if (o.takesValue) {
            // "N  text": the value's name goes beside the option.
            const size_t gap = help.find("  ");
            if (gap != std::string::npos) {
                // "--level" with help "N  start level N" becomes "  --level N" and "start level
                // N". That head has 11 characters and is padded to column 24; one of 24 or more
                // gets two spaces instead.
                head += " " + help.substr(0, gap);
                help = help.substr(gap + 2);
            } else {
                head += " VALUE";
            }
        }
        if (head.size() < 24)
            head.resize(24, ' ');
        else
            head += "  ";
        out += head + help + "\n";
    }
    return out;
}

void AppOptions::Reset() {
    Reg().options.clear();
    Reg().values.clear();
    Reg().refusal.reset();
}

}  // namespace engine
