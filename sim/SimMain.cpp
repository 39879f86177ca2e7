#include "sim/SimMain.h"

#include "engine/Files.h"
#include "sim/BoardView.h"
#include "sim/HeadlessGame.h"
#include "sim/SimOptions.h"

namespace sim {

namespace {

GameSetup SetupOf(const SimOptions& o, uint64_t seed) {
    GameSetup s;
    s.level = o.level;
    s.levelFile = o.levelFile;
    s.seed = seed;
    return s;
}

std::string LevelName(const GameSetup& s) {
    return s.levelFile.empty() ? "level " + std::to_string(s.level) : s.levelFile;
}

void PrintBoard(const HeadlessGame& game, const SimOptions& o, std::ostream& out) {
    const BoardView view = game.Capture();
    out << (o.json ? FormatBoardJson(view) : FormatBoardText(view, o.legend));
}

// Waits for a calm board; on a timeout warns and says so.
bool WaitCalm(HeadlessGame& game, std::ostream& err, const char* when) {
    if (game.RunUntilCalm() != WaitResult::Timeout) return true;
    err << "match3-sim: warning: the board of " << LevelName(game.setup()) << " is not calm after "
        << kCalmTimeout << " s of game time " << when << " (frame " << game.frame() << ")\n";
    return false;
}

int Dump(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (!o.swaps.empty() && !HeadlessGame::HasSwaps()) {
        err << "match3-sim: swaps need the session's swap routine, which is not built yet\n";
        return kExitFailed;
    }
    GameStartError startError;
    auto game = HeadlessGame::Start(SetupOf(o, o.seed), &startError);
    if (!game) {
        err << "match3-sim: " << startError.message << "\n";
        return startError.status;
    }
    bool calm = true;
    if (o.swaps.empty() && o.frames) {
        game->StepFrames(static_cast<uint64_t>(*o.frames));
    } else {
        calm = WaitCalm(*game, err, "at the start");
        for (size_t i = 0; calm && i < o.swaps.size(); ++i) {
            if (i > 0) calm = WaitCalm(*game, err, "before a swap");
            if (!calm) break;
            const CellSwap& s = o.swaps[i];
            if (!game->RequestSwap(s))
                err << "match3-sim: warning: swap " << FormatCellSwap(s)
                    << " asks for a cell without a chip; nothing was swapped\n";
        }
        if (calm && !o.swaps.empty()) {
            if (o.frames)
                game->StepFrames(static_cast<uint64_t>(*o.frames));
            else
                calm = WaitCalm(*game, err, "after the last swap");
        }
    }
    PrintBoard(*game, o, out);
    return calm ? kExitOk : kExitNotCalm;
}

int Moves(const SimOptions& o, std::ostream& out, std::ostream& err) {
    (void)out;
    if (!HeadlessGame::HasMoveSearch()) {
        err << "match3-sim: the move search (FindMoves) is not built yet; no moves can be listed\n";
        return kExitFailed;
    }
    return kExitFailed;
}

int NotYet(const char* what, std::ostream& err) {
    err << "match3-sim: " << what
        << " needs the session's swap routine and move search, which are not built yet\n";
    return kExitFailed;
}

}  // namespace

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        err << "match3-sim: " << parsed.error << "\n" << UsageText();
        return kExitUsage;
    }
    const SimOptions& o = *parsed.options;
    if (!o.dataDir.empty()) engine::SetDataDirectory(o.dataDir);
    switch (o.command) {
        case Command::Help:
            out << UsageText();
            return kExitOk;
        case Command::Dump:
            return Dump(o, out, err);
        case Command::Moves:
            return Moves(o, out, err);
        case Command::Play:
            return NotYet("play", err);
        case Command::Replay:
            return NotYet("replay", err);
        case Command::Soak:
            return NotYet("soak", err);
    }
    return kExitFailed;
}

}  // namespace sim
