/*
 * Runs the match-3 simulator's command line. RunSim parses the arguments, sets the data folder and
 * an optional log sink, then hands the options to the function of the command. The commands write
 * results to `out` and trouble to `err`, and their return value is the process exit code. Dump,
 * Moves and PlayReplay drive a game directly, while Play, Check and Report spread games over
 * RunTasks and Soak over RunUntil. Those tasks hand back nothing but text, which the parent takes
 * apart again, so the format a task writes and the code that reads it have to change together.
 */
#include "sim/SimMain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "board/GameData.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "content/LanguageCheck.h"
#include "debug/DebugLog.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Untrusted.h"
#include "session/SessionAssistant.h"
#include "sim/BoardView.h"
#include "sim/HeadlessGame.h"
#include "sim/Jobs.h"
#include "sim/LevelCheck.h"
#include "sim/LevelReport.h"
#include "sim/Playout.h"
#include "sim/Replay.h"
#include "sim/ReplayPlayback.h"
#include "sim/RunResult.h"
#include "sim/SimOptions.h"

namespace sim {

namespace {

// The seed is a parameter of its own because Play gives every run a different one. The level file
// is copied as it was typed; callers that want it absolute set it themselves.
GameSetup SetupOf(const SimOptions& o, uint64_t seed) {
    GameSetup s;
    s.level = o.level;
    s.levelFile = o.levelFile;
    s.seed = seed;
    return s;
}

// A file name wins over the number, so a setup that carries both is named by its file.
std::string LevelName(const GameSetup& s) {
    return s.levelFile.empty() ? "level " + std::to_string(s.level) : s.levelFile;
}

// An empty path stays empty, which matters because an empty level file means that the level is
// chosen by number. In /home/x the path "a.json" becomes "/home/x/a.json"; "." and ".." are kept
// as they are. When the working directory cannot be read or does not fit the buffer, the path
// comes back unchanged.
std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return path;
    return std::string(buf) + "/" + path;
}

// Returns null when the game does not start, with the message already written. `status` is set
// only in that case, so callers read it only after a null result.
std::unique_ptr<HeadlessGame> StartOrReport(const GameSetup& setup, std::ostream& err, int* status,
                                            const BoosterStock& boosters = {},
                                            std::optional<float> aiDifficulty = {}) {
    GameStartError e;
    auto game = HeadlessGame::Start(setup, &e, boosters, aiDifficulty);
    if (!game) {
        err << "match3-sim: " << e.message << "\n";
        *status = e.status;
    }
    return game;
}

// Reads the final view, so Dump and PlayReplay call KeepFinalBoard before they step the game. The
// legend option has an effect on the text form only.
std::string BoardText(const HeadlessGame& game, const SimOptions& o) {
    const BoardView view = game.FinalView();
    return o.json ? FormatBoardJson(view) : FormatBoardText(view, o.legend);
}

// Waits for a calm board; on a timeout warns and says so.
bool WaitCalm(HeadlessGame& game, std::ostream& err, const char* when) {
    // Every result other than a timeout counts as calm, and the caller goes on. The caller also
    // decides what a timeout means; here it is only a warning.
    if (game.RunUntilCalm() != WaitResult::Timeout) return true;
    err << "match3-sim: warning: the board of " << LevelName(game.setup()) << " is not calm after "
        << kCalmTimeout << " s of game time " << when << " (frame " << game.frame() << ")\n";
    return false;
}

// The cell of the swap that is not on the board, as the message names it.
std::optional<std::string> OffTheBoard(const HeadlessGame& game, const CellSwap& s) {
    // `from` is tested before `to`, so when both cells are off the board the message names `from`
    // alone.
    for (const Cell& c : {s.from, s.to})
        if (!game.HasCell(c)) {
            const BoardView view = game.Capture();
            return "the cell " + std::to_string(c.x) + "," + std::to_string(c.y) +
                   ", which is off the board or a hole (the board is " +
                   std::to_string(view.width) + " x " + std::to_string(view.height) + ")";
        }
    return std::nullopt;
}

// --- dump

int Dump(const SimOptions& o, std::ostream& out, std::ostream& err) {
    // Has three ways through: frames without swaps, swaps with or without frames after them, and
    // neither, which just waits for the first calm board. The board is printed in each of them
    // unless a swap names a cell off the board.
    int status = kExitFailed;
    auto game = StartOrReport(SetupOf(o, o.seed), err, &status);
    if (!game) return status;
    game->KeepFinalBoard();
    bool calm = true;
    // Here the game stops after exactly the requested frames, in motion or not. `calm` stays true,
    // so a moving board is no failure when the caller asked for a frame.
    if (o.swaps.empty() && o.frames) {
        game->StepFrames(static_cast<uint64_t>(*o.frames));
    } else {
        calm = WaitCalm(*game, err, "at the start");
        for (size_t i = 0; calm && i < o.swaps.size(); ++i) {
            // The first swap relies on the wait before the loop; each later one waits until the
            // board has settled from the swap before it. A timeout drops the remaining swaps, but
            // the board is still printed and the exit code becomes kExitNotCalm.
            if (i > 0) calm = WaitCalm(*game, err, "before a swap");
            if (!calm) break;
            const CellSwap& s = o.swaps[i];
            // Checked just before each swap, so earlier swaps of the list have already been played
            // when a later one turns out to be off the board. The command then ends without
            // printing a board.
            if (const auto off = OffTheBoard(*game, s)) {
                err << "match3-sim: swap " << FormatCellSwap(s) << " names " << *off << "\n";
                return kExitUsage;
            }
            // Swapping is asked right after the request, before another frame is stepped, to tell
            // an accepted swap from a refused one. Both cases only warn: the next swap is still
            // tried and the exit code does not change.
            if (!game->RequestSwap(s))
                err << "match3-sim: warning: swap " << FormatCellSwap(s)
                    << " names a cell without a chip; nothing was swapped\n";
            else if (!game->Swapping())
                err << "match3-sim: warning: the session refused swap " << FormatCellSwap(s)
                    << "\n";
        }
        // With swaps given, the frame count starts at the last swap, which lets a caller look at a
        // board in the middle of its reaction. Without a count the board is left to settle.
        if (calm && !o.swaps.empty()) {
            if (o.frames)
                game->StepFrames(static_cast<uint64_t>(*o.frames));
            else
                calm = WaitCalm(*game, err, "after the last swap");
        }
    }
    out << BoardText(*game, o);
    return calm ? kExitOk : kExitNotCalm;
}

// --- moves

int Moves(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (!HeadlessGame::HasMoveSearch()) {
        err << "match3-sim: the move search (FindMoves) is not built yet; no moves can be listed\n";
        return kExitFailed;
    }
    int status = kExitFailed;
    auto game = StartOrReport(SetupOf(o, o.seed), err, &status);
    if (!game) return status;
    // A board that is not calm does not stop the listing. The moves found on it are printed, and
    // only the exit code tells the caller that they may not be those of a settled board.
    const bool calm = WaitCalm(*game, err, "at the start");
    const std::vector<Candidate> moves = game->Moves();
    if (o.json) {
        out << "{\"moves\": [";
        for (size_t i = 0; i < moves.size(); ++i) {
            const auto& m = moves[i];
            out << (i ? ", " : "") << "{\"from\": [" << m.cells.from.x << ", " << m.cells.from.y
                << "], \"to\": [" << m.cells.to.x << ", " << m.cells.to.y
                << "], \"potencial\": " << m.potencial << "}";
        }
        out << "]}\n";
    } else {
        for (const auto& m : moves)
            out << FormatCellSwap(m.cells) << "  potencial " << m.potencial << "\n";
        out << moves.size() << " moves\n";
    }
    return calm ? kExitOk : kExitNotCalm;
}

// --- play

int Play(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (!HeadlessGame::HasMoveSearch()) {
        err << "match3-sim: the bots need the move search (FindMoves), which is not built yet\n";
        return kExitFailed;
    }
    // A level that cannot start is reported once, before any worker starts.
    {
        // The probe game lives only in this block, so it is gone before the workers start. Without
        // it, a bad level would fail once in every run instead of giving one message.
        int status = kExitFailed;
        auto probe = StartOrReport(SetupOf(o, o.seed), err, &status);
        if (!probe) return status;
    }
    const std::string levelFile = AbsolutePath(o.levelFile);
    // Each task returns the run's result as one line of JSON, and the first task adds its replay
    // behind that line when a recording is wanted. Changes a task makes to captured variables are
    // not a way back to the parent; only the returned text is.
    const JobsResult jobs = RunTasks(o.runs, o.jobs, [&](int i) {
        PlayoutOptions po;
        po.bot = o.bot;
        po.boosters = o.boosters;
        po.aiDifficulty = o.aiDifficulty;
        po.skipIdleFrames = !o.everyFrame;
        // Run i plays seed + i, so a base seed of 5 with three runs plays the seeds 5, 6 and 7,
        // reported as runs 1, 2 and 3. Any single run can be repeated alone by giving its seed.
        GameSetup setup = SetupOf(o, o.seed + static_cast<uint64_t>(i));
        setup.levelFile = levelFile;
        Playout p = PlayLevel(setup, po);
        p.result.run = i + 1;
        std::string text = FormatRunJson(p.result);
        if (i == 0 && !o.record.empty()) text += FormatReplay(p.replay);
        return text;
    });
    std::vector<RunResult> runs;
    // Goes by index, so the runs are printed in the same order however the workers finished. A run
    // that was not delivered or does not parse is left out of the list and of the summary.
    for (int i = 0; i < o.runs; ++i) {
        if (!jobs.delivered[i]) continue;
        const std::string& text = jobs.outputs[i];
        // The first newline parts the result from the replay, so the JSON of a result has to stay
        // on one line.
        const auto nl = text.find('\n');
        const auto r = ParseRunJson(text.substr(0, nl));
        if (!r) continue;
        runs.push_back(*r);
        out << (o.json ? FormatRunJson(*r) : FormatRunText(*r));
        if (i == 0 && !o.record.empty()) {
            const std::string replay = text.substr(nl + 1);
            if (!engine::WriteFileAtomically(AbsolutePath(o.record), replay)) {
                err << "match3-sim: cannot write the replay to " << o.record << "\n";
                return kExitFailed;
            }
        }
    }
    // The summary covers the runs that arrived and is printed even when some jobs failed; the
    // error and the exit code follow after it.
    const Summary s = Summarize(runs);
    out << (o.json ? FormatSummaryJson(s) : FormatSummaryText(s));
    if (!jobs.ok()) {
        err << "match3-sim: " << jobs.error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

// --- replay

int PlayReplay(const SimOptions& o, std::ostream& out, std::ostream& err) {
    std::string unread;
    // The reader gets a size limit, as the file comes from outside. A file that cannot be read and
    // one that cannot be parsed both count as wrong usage, not as a failed replay.
    const auto text = engine::ReadUntrustedFile(o.replayFile, kMaxReplayBytes, &unread);
    if (!text) {
        err << "match3-sim: " << o.replayFile << ": " << unread << "\n";
        return kExitUsage;
    }
    std::string why;
    const auto replay = ParseReplay(*text, &why);
    if (!replay) {
        err << "match3-sim: " << o.replayFile << ": " << why << "\n";
        return kExitUsage;
    }
    // Level, seed, boosters and difficulty come from the replay, not from the command line. The
    // game has to start just as the recorded one did, or the same swaps would lead to another
    // board.
    GameSetup setup;
    setup.level = replay->level;
    setup.levelFile = replay->levelFile;
    setup.seed = replay->seed;
    int status = kExitFailed;
    auto game = StartOrReport(setup, err, &status, replay->boosters, replay->aiDifficulty);
    if (!game) return status;
    game->KeepFinalBoard();
    ReplayPlayback playback(*game, *replay);
    const auto warn = [&] {
        for (const std::string& warning : playback.TakeWarnings())
            err << "match3-sim: warning: " << warning << "\n";
    };
    while (playback.Step()) warn();
    // Drains the warnings once more, because the last Step, the one that returns false and ends
    // the loop, may have left some too.
    warn();
    // A playback error ends the command before the board is printed. A mere mismatch with the
    // recording, tested further down, comes after the board, so the differing board can be looked
    // at.
    if (!playback.error().empty()) {
        err << "match3-sim: " << o.replayFile << ": " << playback.error() << "\n";
        return kExitUsage;
    }
    out << BoardText(*game, o);
    if (!playback.MatchesRecording()) {
        err << "match3-sim: the replay ends on another board than the recorded one (digest "
            << playback.BoardDigest() << ", recorded " << replay->digest << ")\n";
        return kExitFailed;
    }
    return kExitOk;
}

// --- soak

struct SoakGame {
    GameSetup setup;  // the level (by number or file) and the seed
    BotKind bot = BotKind::Greedy;
    BoosterStock boosters;  // every other game plays with boosters
};

// Some of every booster, so that the bots reach for each in the soak's games.
const BoosterStock kSoakBoosters = {{"spoon", 2},   {"finger", 2},  {"xbomb", 2},  {"rocket", 2},
                                    {"xrocket", 2}, {"hand", 2},    {"shaker", 2}, {"bombs", 1},
                                    {"rainbow", 1}, {"ladybird", 1}};

// The n-th game of a soak depends only on the soak's seed and n, not on the timing.
SoakGame NthSoakGame(uint64_t soakSeed, int n, const std::vector<GameSetup>& levels) {
    // Called twice for each game, in the child that plays it and in the parent that reports it,
    // and both calls have to give the same answer. It must therefore use nothing but its
    // arguments, and `levels` must hold the same entries in the same order.
    static const BotKind bots[] = {BotKind::Random, BotKind::Greedy, BotKind::Smart};
    // Neighbouring soak seeds get ranges that do not overlap for the first 1000003 games: soak 1
    // seeds its games from 1000003, 1000004 and so on, soak 2 from 2000006. The order of the draws
    // below matters as well, since swapping them would give every n another game.
    engine::RandomSource r(soakSeed * 1000003ull + static_cast<uint64_t>(n));
    SoakGame g;
    g.setup = levels[r.Range(0, static_cast<int>(levels.size()))];
    g.setup.seed = r.NextU32();
    // The bot repeats every three games and the boosters every two, so six games in a row cover
    // each bot with and without boosters: 0 random without, 1 greedy with, 2 smart without, 3
    // random with, 4 greedy without, 5 smart with.
    g.bot = bots[n % 3];
    if (n % 2 == 1) g.boosters = kSoakBoosters;
    return g;
}

// The level files of a folder, for a soak of levels the game does not ship; a file
// that does not load stops the soak before it starts.
std::optional<std::vector<GameSetup>> LevelFilesOf(const std::string& folder, std::ostream& err) {
    // Gives nothing when the folder or one of its files cannot be read, and an empty list when it
    // holds no level file. Both cases have written their message, so the caller only has to stop.
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            paths.push_back(AbsolutePath(entry.path().string()));
    if (ec) {
        err << "match3-sim: --levels " << folder << ": " << ec.message() << "\n";
        return std::nullopt;
    }
    // A directory is listed in no fixed order. NthSoakGame picks levels by index, so without the
    // sort the same soak seed could play other levels on another machine.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> kinds;
    std::string why;
    if (const auto rows =
            SessionAssistant::LoadChipInfos(GameData::Path("tables/chipInfos.json"), &why))
        for (const auto& row : *rows) kinds.push_back(row.name);
    std::vector<GameSetup> levels;
    for (const std::string& path : paths) {
        // Read only to find a bad file early; what it returns is not kept, and the setups carry
        // just the path. The seed is left alone here because NthSoakGame fills it in for each
        // game.
        if (!LevelFiles::Read(path, kinds, &why)) {
            err << "match3-sim: " << why << "\n";
            return std::nullopt;
        }
        GameSetup s;
        s.levelFile = path;
        levels.push_back(s);
    }
    if (levels.empty()) err << "match3-sim: --levels " << folder << " holds no level file\n";
    return levels;
}

// Plays games until the deadline or the first failure. The first function given to RunUntil plays
// one game and returns a report as text; the second gets each outcome, keeps the counts and saves
// a replay of a failed game.
int Soak(const SimOptions& o, std::ostream& out, std::ostream& err) {
    // The levels there are, as a first game reads them; the sounds it makes on the way
    // are made once, and every game's process inherits them.
    std::vector<GameSetup> levels;
    {
        int status = kExitFailed;
        SimOptions first = o;
        first.level = 1;
        const auto game = StartOrReport(SetupOf(first, o.seed), err, &status);
        if (!game) return status;
        for (const auto& [n, profile] : Level::all)
            if (profile) levels.push_back(GameSetup{n, "", 0});
    }
    if (!o.levelsDir.empty()) {
        const auto files = LevelFilesOf(o.levelsDir, err);
        if (!files || files->empty()) return kExitUsage;
        // The files take the place of the game's own levels; the two are not mixed.
        levels = *files;
    }
    if (levels.empty()) {
        err << "match3-sim: no level to soak\n";
        return kExitFailed;
    }
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a string literal. The result points into it.
    char dirTemplate[] = "/tmp/match3-soak-XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) {
        err << "match3-sim: cannot make a folder for the soak's replays\n";
        return kExitFailed;
    }
    const std::string progressDir = dir;
    // Removes the folder on every way out of the function, early returns included. The error code
    // overload is used because a destructor must not let a filesystem error escape as an
    // exception.
    struct RemoveDir {
        std::string path;
        ~RemoveDir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } removeDir{progressDir};
    // The child writes to this path and the parent reads from it after a crash, so it depends on
    // the game's index alone.
    auto progressPath = [&](int n) {
        return progressDir + "/game-" + std::to_string(n) + ".replay";
    };

    const auto start = std::chrono::steady_clock::now();
    // The minutes may be a fraction: 0.5 gives 30 seconds. The cast is needed because a duration
    // in double does not convert to the clock's own duration by itself. A steady clock keeps the
    // deadline unmoved when the system time is changed.
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(o.minutes * 60));
    int played = 0, won = 0, cut = 0;
    int status = kExitOk;
    RunUntil(
        deadline, o.jobs,
        [&](int n) {
            // The game's own process: play it, checking the invariants every frame, and
            // keep its replay on disk as it goes so that even a crash leaves one.
            engine::Log::SetStderrLevel(engine::LogLevel::Error);
            const SoakGame g = NthSoakGame(o.seed, n, levels);
            PlayoutOptions po;
            po.bot = g.bot;
            po.boosters = g.boosters;
            po.checkInvariants = true;
            const std::string path = progressPath(n);
            // Rewrites the whole replay after each swap. The atomic write means that a crash in
            // the middle of it leaves the previous complete replay and not half a file.
            po.onSwap = [&](const Replay& sofar) {
                engine::WriteFileAtomically(path, FormatReplay(sofar));
            };
            const Playout p = PlayLevel(g.setup, po);
            std::string verdict = "ok";
            // A broken invariant goes before an error of the run, as it is the more precise
            // finding and has a frame of its own.
            if (!p.violation.empty())
                verdict = p.violation;
            else if (!p.result.error.empty())
                verdict = p.result.error;
            // A level that never ended is reported at the frame it was given up.
            const uint64_t frame = p.violation.empty() ? p.result.frames : p.violationFrame;
            // Three lines (verdict, frame, won or lost) and then the replay. The parent reads
            // exactly three lines and takes the rest as the replay, so a verdict must not contain
            // a newline.
            return verdict + "\n" + std::to_string(frame) + "\n" + (p.result.won ? "won" : "lost") +
                   "\n" + FormatReplay(p.replay);
        },
        [&](const TaskOutcome& t) {
            // A game stopped by the deadline is no failure and does not count as played. Returning
            // true lets the soak go on; false is returned together with a failed status.
            if (t.cutShort) {
                ++cut;
                return true;
            }
            // Worked out again from the index instead of taken from the child, since a crashed
            // child has nothing to deliver.
            const SoakGame g = NthSoakGame(o.seed, t.index, levels);
            const std::string who = LevelName(g.setup) + ", seed " + std::to_string(g.setup.seed) +
                                    ", bot " + BotName(g.bot);
            const std::string level =
                g.setup.levelFile.empty()
                    ? "level" + std::to_string(g.setup.level)
                    : std::filesystem::path(g.setup.levelFile).stem().string();
            // Made absolute from the working directory and kept outside the temporary folder, so
            // the replay is still there after that folder is removed. For the file /a/x7.json and
            // seed 9 the name starts with "soak-failure-x7-seed9-".
            const std::string name =
                AbsolutePath("soak-failure-" + level + "-seed" + std::to_string(g.setup.seed) +
                             "-" + BotName(g.bot) + ".replay");
            if (!t.delivered) {
                // The game died: its replay so far leads to the crash.
                const auto progress = engine::ReadFile(progressPath(t.index));
                std::string replay;
                // There is no progress file when the game died before its first swap. A replay
                // without swaps is then built from the setup, with a frame count so that playback
                // has frames to run through.
                if (progress && !progress->empty()) {
                    replay = *progress;
                } else {
                    Replay none;
                    none.level = g.setup.level;
                    none.levelFile = g.setup.levelFile;
                    none.seed = g.setup.seed;
                    none.bot = BotName(g.bot);
                    none.boosters = g.boosters;
                    none.frames = 7200;
                    replay = FormatReplay(none);
                }
                engine::WriteFileAtomically(name, replay);
                err << "match3-sim: soak: the game crashed (" << t.error << ")\n  " << who
                    << "\n  replay: " << name << "\n";
                status = kExitFailed;
                return false;
            }
            std::istringstream lines(t.output);
            std::string verdict, frame, result;
            std::getline(lines, verdict);
            std::getline(lines, frame);
            std::getline(lines, result);
            ++played;
            if (result == "won") ++won;
            if (verdict == "ok") return true;
            // After three lines the read position is where the replay begins. It is -1 when the
            // text ended before that, and an empty replay is written then.
            const auto at = lines.tellg();
            engine::WriteFileAtomically(
                name, at < 0 ? std::string() : t.output.substr(static_cast<size_t>(at)));
            err << "match3-sim: soak: " << verdict << "\n  " << who << ", frame " << frame
                << "\n  replay: " << name << "\n";
            status = kExitFailed;
            return false;
        });
    // On failure the message is already out, and the closing line is skipped because it claims
    // that every invariant held.
    if (status != kExitOk) return status;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << "soak: " << played << " games in " << static_cast<int>(seconds) << " s (" << won
        << " won, " << cut << " stopped at the deadline), every invariant held\n";
    return kExitOk;
}

// --- check

// The levels the game has, as a first game reads them; they outlive that game.
std::optional<std::map<int, std::shared_ptr<LevelProfile>>> GameProfiles(const SimOptions& o,
                                                                         std::ostream& err,
                                                                         int* status) {
    // The level file is cleared and level 1 forced, so a level chosen on the command line does not
    // affect which levels are listed. The shared pointers keep the profiles alive after the game
    // of this function is gone, and the map orders them by number.
    SimOptions first = o;
    first.level = 1;
    first.levelFile.clear();
    const auto game = StartOrReport(SetupOf(first, o.seed), err, status);
    if (!game) return std::nullopt;
    std::map<int, std::shared_ptr<LevelProfile>> levels;
    for (const auto& [n, profile] : Level::all)
        if (profile) levels[n] = profile;
    return levels;
}

std::optional<std::vector<int>> GameLevels(const SimOptions& o, std::ostream& err, int* status) {
    const auto profiles = GameProfiles(o, err, status);
    if (!profiles) return std::nullopt;
    std::vector<int> levels;
    for (const auto& entry : *profiles) levels.push_back(entry.first);
    return levels;
}

int Check(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (!HeadlessGame::HasMoveSearch()) {
        err << "match3-sim: the check needs the move search (FindMoves), which is not built yet\n";
        return kExitFailed;
    }
    std::vector<GameSetup> setups;
    if (!o.levelFile.empty()) {
        // The number 0 is only a filler here: the file decides the level, and LevelName shows the
        // file.
        setups.push_back(GameSetup{0, AbsolutePath(o.levelFile), o.seed});
    } else {
        int status = kExitFailed;
        const auto levels = GameLevels(o, err, &status);
        if (!levels) return status;
        for (const int n : *levels) {
            // A single level goes before a range, and a range includes both ends: first 3 and last
            // 5 keep 3, 4 and 5. Zero means not given, so with neither set each level is checked.
            const bool wanted =
                o.level ? n == o.level : !o.firstLevel || (n >= o.firstLevel && n <= o.lastLevel);
            if (wanted) setups.push_back(GameSetup{n, "", o.seed});
        }
        if (setups.empty()) {
            err << "match3-sim: the game has no level to check there\n";
            return kExitUsage;
        }
    }
    // Each fault becomes one line and a sound level returns an empty text. Raising the log level
    // keeps the games' warnings from mixing with the findings on stderr.
    const JobsResult jobs = RunTasks(static_cast<int>(setups.size()), o.jobs, [&](int i) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        std::string text;
        for (const std::string& fault : CheckLevel(setups[static_cast<size_t>(i)]))
            text += fault + "\n";
        return text;
    });
    int faulty = 0;
    for (size_t i = 0; i < setups.size(); ++i) {
        const std::string name = LevelName(setups[i]);
        // Has to come before the test for an empty text: empty means sound, and a check that died
        // must not pass for that.
        if (!jobs.delivered[i]) {
            out << name << ": the check did not finish\n";
            ++faulty;
            continue;
        }
        const std::string& faults = jobs.outputs[i];
        if (faults.empty()) {
            out << name << ": sound\n";
            continue;
        }
        ++faulty;
        std::istringstream lines(faults);
        for (std::string line; std::getline(lines, line);) out << name << ": " << line << "\n";
    }
    out << setups.size() - static_cast<size_t>(faulty) << " of " << setups.size()
        << " levels sound\n";
    if (!jobs.ok()) err << "match3-sim: " << jobs.error << "\n";
    // Fails on a faulty level as well as on a job error, so a script can rely on the exit code
    // without reading the lines.
    return faulty || !jobs.ok() ? kExitFailed : kExitOk;
}

// --- report

// The level files of the game data's levels folder by number.
std::map<int, std::string> LevelFilesByNumber() {
    std::map<int, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(GameData::Path("levels/"), ec)) {
        const std::string stem = entry.path().stem().string();
        // Takes only names of one to four digits, such as "12.json". That skips plan.json and
        // report.json in the same folder and keeps stoi from throwing on text or on a number too
        // large for an int.
        if (entry.path().extension() != ".json" || stem.empty() ||
            stem.find_first_not_of("0123456789") != std::string::npos || stem.size() > 4)
            continue;
        files.emplace(std::stoi(stem), entry.path().string());
    }
    return files;
}

// The plan's target win rate of the smart bot per level, where the plan has one.
std::map<int, double> PlanTargets(std::ostream& err) {
    std::map<int, double> targets;
    const auto text = engine::ReadFile(GameData::Path("levels/plan.json"));
    // A plan is optional, so a missing one gives no targets and no warning. A level whose row has
    // no target is simply not in the map.
    if (!text) return targets;
    try {
        const auto doc = nlohmann::json::parse(*text);
        for (const auto& row : doc.at("levels"))
            if (row.contains("target"))
                targets[row.at("level").get<int>()] = row.at("target").get<double>();
    } catch (const std::exception& e) {
        err << "match3-sim: warning: levels/plan.json: " << e.what() << "; no targets drawn\n";
    }
    return targets;
}

// Measures the wanted levels with both bots and merges the results into the existing report. A
// range can thus be measured again without losing the other levels' rows.
int Report(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (!HeadlessGame::HasMoveSearch()) {
        err << "match3-sim: the report needs the move search (FindMoves), which is not built yet\n";
        return kExitFailed;
    }
    const auto start = std::chrono::steady_clock::now();
    int status = kExitFailed;
    const auto profiles = GameProfiles(o, err, &status);
    if (!profiles) return status;
    std::vector<int> levels;
    for (const auto& entry : *profiles) levels.push_back(entry.first);
    const std::map<int, std::string> files = LevelFilesByNumber();
    const std::map<int, double> targets = PlanTargets(err);
    std::vector<int> wanted;
    for (const int n : levels)
        if (!o.firstLevel || (n >= o.firstLevel && n <= o.lastLevel)) wanted.push_back(n);
    if (wanted.empty()) {
        err << "match3-sim: the game has no level to report there\n";
        return kExitUsage;
    }
    const std::string reportPath =
        o.out.empty() ? GameData::Path("levels/report.json") : AbsolutePath(o.out);
    const std::string picturePath =
        o.picture.empty() ? GameData::Path("levels/curve.png") : AbsolutePath(o.picture);

    // The rows of the levels not measured now stay as they were.
    std::map<int, LevelMeasure> rows;
    // No report yet is a normal start and says nothing; one that does not parse is warned about
    // and replaced.
    if (const auto old = engine::ReadFile(reportPath)) {
        std::string why;
        if (auto parsed = ParseReport(*old, &why))
            rows = *parsed;
        else
            err << "match3-sim: warning: " << reportPath << " is no report (" << why
                << "); it is written anew\n";
    }
    // Drops the rows of levels the game no longer has. erase returns the next iterator, so the
    // loop must not advance by itself after it.
    for (auto it = rows.begin(); it != rows.end();)
        it = profiles->count(it->first) == 0 ? rows.erase(it) : std::next(it);
    // A target is the plan's, not a measure: a kept row shows the plan as it is now.
    for (auto& [n, row] : rows) {
        const auto t = targets.find(n);
        row.target = t == targets.end() ? std::nullopt : std::optional<double>(t->second);
    }

    // Task i: level wanted[i / (2 runs)], the greedy bot then the smart one, seeds 1..runs.
    const int runs = o.runs;
    // With 10 runs each level takes 20 tasks. Task 37 is then the second level (37 / 20 = 1), the
    // smart bot (37 / 10 = 3, odd) and seed 8 (1 + 37 % 10). Both bots get the same seeds, so
    // their rates are compared on the same set of games.
    const int tasks = static_cast<int>(wanted.size()) * 2 * runs;
    const JobsResult jobs = RunTasks(tasks, o.jobs, [&](int i) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        PlayoutOptions po;
        po.bot = (i / runs) % 2 ? BotKind::Smart : BotKind::Greedy;
        const GameSetup setup{wanted[static_cast<size_t>(i / (2 * runs))], "",
                              static_cast<uint64_t>(1 + i % runs)};
        return FormatRunJson(PlayLevel(setup, po).result);
    });
    // Stricter than Play: one failed job ends the command before anything is written, so the old
    // report and curve stay as they were.
    if (!jobs.ok()) {
        err << "match3-sim: " << jobs.error << "\n";
        return kExitFailed;
    }
    for (size_t k = 0; k < wanted.size(); ++k) {
        const int n = wanted[k];
        const LevelProfile& p = *profiles->at(n);
        LevelMeasure m;
        m.level = n;
        // The hash ties the measure to the contents of the level file. It is left empty when there
        // is no file of that number or it cannot be read.
        const auto file = files.find(n);
        const auto bytes = file == files.end() ? std::nullopt : engine::ReadFile(file->second);
        m.hash = bytes ? LevelFileHash(*bytes) : "";
        m.goal = FieldTargetName(p.target);
        m.limitKind = p.limitation == Limitation::Time ? "Time" : "Moves";
        m.limit = p.limit;
        m.width = p.width;
        m.height = p.height;
        if (const auto t = targets.find(n); t != targets.end()) m.target = t->second;
        std::vector<RunResult> byBot[2];
        for (int b = 0; b < 2; ++b)
            for (int r = 0; r < runs; ++r) {
                // The reverse of the task numbering above: with 10 runs, k = 1, b = 1 and r = 7
                // give 20 + 17 = 37. If one formula changes, the other has to follow, or results
                // land at the wrong level or bot.
                const size_t i =
                    k * 2 * static_cast<size_t>(runs) + static_cast<size_t>(b * runs + r);
                if (const auto run = ParseRunJson(jobs.outputs[i])) byBot[b].push_back(*run);
            }
        const bool timed = p.limitation == Limitation::Time;
        m.greedy = Measure(byBot[0], p.limit, timed);
        m.smart = Measure(byBot[1], p.limit, timed);
        rows[n] = m;
        // Targets and rates are fractions and are shown as percentages: 0.85 prints as 85%. The
        // text is empty when the plan has no target for the level.
        const std::string target =
            m.target ? "  target " + std::to_string(std::lround(100 * *m.target)) + "%" : "";
        char line[160];
        std::snprintf(line, sizeof line,
                      "level %3d  %-9s %-5s %3d  greedy %5.1f%%  smart %5.1f%% [%4.1f, %5.1f]", n,
                      m.goal.c_str(), m.limitKind.c_str(), m.limit, 100 * m.greedy.rate,
                      100 * m.smart.rate, 100 * m.smart.low, 100 * m.smart.high);
        out << line << target << "\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Writes the kept rows along with the new ones. The report goes first, so when the drawing
    // below fails the measures are already saved.
    if (!engine::WriteFileAtomically(reportPath, FormatReport(rows, runs, seconds))) {
        err << "match3-sim: cannot write the report to " << reportPath << "\n";
        return kExitFailed;
    }
    if (!DrawCurve(rows, picturePath)) {
        err << "match3-sim: cannot draw the curve to " << picturePath << "\n";
        return kExitFailed;
    }
    out << wanted.size() << " levels measured with " << runs << " runs of each bot in "
        << static_cast<int>(std::lround(seconds)) << " s; " << reportPath << ", " << picturePath
        << "\n";
    return kExitOk;
}

int CheckLanguages(std::ostream& out) {
    // The exit code follows the report, so a language folder that does not satisfy the required
    // keys fails the command.
    const content::LanguageReport report =
        content::CheckLanguages(content::RequiredPhraseKeys(), GameData::Path("languages/"));
    out << content::FormatLanguageReport(report);
    return report.ok() ? kExitOk : kExitFailed;
}

}  // namespace

// Options are checked and process-wide settings made before any command runs. Bad arguments print
// the usage text to `err`, while asked-for help goes to `out` and counts as success.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        err << "match3-sim: " << parsed.error << "\n" << UsageText();
        return kExitUsage;
    }
    const SimOptions& o = *parsed.options;
    if (!o.dataDir.empty()) {
        // The levels and tables are read from DIR; the simulator keeps its save in memory.
        std::error_code ec;
        const std::filesystem::path dir(o.dataDir);
        // The overloads with an error code return false for a missing or unreadable folder instead
        // of throwing, so each such case ends in the same message.
        if (!std::filesystem::is_directory(dir / "levels", ec) ||
            !std::filesystem::is_directory(dir / "tables", ec)) {
            err << "match3-sim: --data-dir " << o.dataDir
                << " is not a game data folder: it needs levels/ and tables/ (like data/ of "
                   "the source tree)\n";
            return kExitUsage;
        }
        // Has to come before the switch, because the commands find their levels, tables and
        // languages through GameData::Path.
        GameData::SetDirectory(o.dataDir);
    }
    // The status lines the developer overlay files, one a line, as it words them; the
    // smart bot's trials run in child processes, whose games are not the one shown.
    // Warnings and errors reach stderr anyway.
    int logSink = 0;
    // The process id is taken when the sink is added. A forked child inherits the sink but has
    // another id, so its lines are dropped.
    if (o.log)
        logSink = engine::Log::AddSink([&err, pid = ::getpid()](const engine::LogLine& line) {
            if (::getpid() == pid && line.level == engine::LogLevel::Info)
                err << DebugLog::Format(line.category, line.name, line.message) << "\n";
        });
    // The sink holds a reference to `err`, which belongs to the caller, so it must be gone before
    // this function returns. The destructor sees to that on every return of the switch; id 0 means
    // that no sink was added.
    struct DropSink {
        int id;
        ~DropSink() {
            if (id) engine::Log::RemoveSink(id);
        }
    } dropSink{logSink};
    switch (o.command) {
        case Command::Help:
            out << HelpText(o.helpTopic);
            return kExitOk;
        case Command::Dump:
            return Dump(o, out, err);
        case Command::Moves:
            return Moves(o, out, err);
        case Command::Play:
            return Play(o, out, err);
        case Command::Replay:
            return PlayReplay(o, out, err);
        case Command::Soak:
            return Soak(o, out, err);
        case Command::Check:
            return Check(o, out, err);
        case Command::Report:
            return Report(o, out, err);
        case Command::CheckLanguages:
            return CheckLanguages(out);
    }
    // Reached only when the command matches no case. The switch has no default, so a compiler with
    // that warning on can point out a new command that is not handled.
    return kExitFailed;
}

}  // namespace sim
