#include "sim/SimMain.h"

#include "sim/SimOptions.h"

namespace sim {

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        err << "match3-sim: " << parsed.error << "\n" << UsageText();
        return kExitUsage;
    }
    const SimOptions& o = *parsed.options;
    if (o.command == Command::Help) {
        out << UsageText();
        return kExitOk;
    }
    err << "match3-sim: the board model is not built yet; no level can be played\n";
    return kExitFailed;
}

}  // namespace sim
