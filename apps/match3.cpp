// The game in a desktop window (or headless with --headless).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/LevelPages.h"
#include "engine/AppOptions.h"
#include "engine/AudioDevice.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Synth.h"
#include "engine/Untrusted.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Memory.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "screens/HelpCards.h"
#include "screens/MainMenuManager.h"
#include "screens/UIAssistant.h"
#include "sim/HeadlessGame.h"
#include "sim/Replay.h"
#include "sim/ReplayPlayback.h"
#include "sim/ReplayRecorder.h"
#include "sim/ScriptDriver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/WebRequest.h"
#include "services/Pages.h"
#include "session/SessionAssistant.h"
#include "sim/ScriptDump.h"
#include "sim/ScriptTargets.h"
#endif

#ifndef MATCH3_VERSION
#define MATCH3_VERSION "0.0.0"
#endif

using namespace engine;

namespace {

// How long a screenshot waits for its page at the fixed step.
constexpr long long kPageWaitFrames = 60LL * 60;

std::optional<long long> ParseNumber(const std::string& s, long long min, long long max) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return std::nullopt;
    return v;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

struct Settings {
    bool headless = false;
    long long frames = 0;  // 0: until the window closes
    std::optional<unsigned long long> seed;
    std::string screenshot;
    std::string script;
    std::string renderer;
    std::string replay;
    std::string record;
    int width = 540, height = 960;
};

void RegisterBuiltInOptions(Settings& s) {
    AppOptions::Register("--help", false, "show this help and exit");
    AppOptions::Register("--version", false, "print the version and exit");
    AppOptions::Register("--headless", false, "run without a window (nothing is drawn)");
    AppOptions::Register("--frames", true, "N  run N frames, then quit",
                         [&s](const std::string& v) {
                             auto n = ParseNumber(v, 1, 1LL << 40);
                             if (n) s.frames = *n;
                             return n.has_value();
                         });
    AppOptions::Register("--seed", true,
                         "S  seed of the random source (default: 1 headless, else the clock)",
                         [&s](const std::string& v) {
                             auto n = ParseNumber(v, 0, (1LL << 62));
                             if (n) s.seed = static_cast<unsigned long long>(*n);
                             return n.has_value();
                         });
    AppOptions::Register("--data-dir", true, "DIR  keep the save and caches in DIR",
                         [](const std::string& v) {
                             if (v.empty() || !EnsureDirectory(v)) return false;
                             SetDataDirectory(v);
                             return true;
                         });
    AppOptions::Register("--screenshot", true,
                         "FILE  write the window to a PNG --frames N (default 60) after the "
                         "first page shows, then quit",
                         [&s](const std::string& v) {
                             s.screenshot = v;
                             return !v.empty();
                         });
    AppOptions::Register("--script", true,
                         "FILE  play the steps of FILE (tap, drag, key, wait, until-page, dump, "
                         "shot), then quit",
                         [&s](const std::string& v) {
                             s.script = v;
                             return !v.empty();
                         });
    AppOptions::Register("--replay", true,
                         "FILE  play a game match3-sim recorded (play --record), as it played it",
                         [&s](const std::string& v) {
                             s.replay = v;
                             return !v.empty();
                         });
    AppOptions::Register("--record", true,
                         "FILE  play the level of --level as match3-sim starts it and keep the "
                         "game in FILE as a replay match3-sim can play back",
                         [&s](const std::string& v) {
                             s.record = v;
                             return !v.empty();
                         });
    AppOptions::Register(
        "--renderer", true,
        "NAME  draw with this SDL renderer (" + JoinNames(SdlBackend::RendererNames()) +
            "; default: accelerated, or software where that would be a software rasteriser)",
        [&s](const std::string& v) {
            const auto names = SdlBackend::RendererNames();
            if (std::find(names.begin(), names.end(), v) == names.end()) return false;
            s.renderer = v;
            return true;
        });
    AppOptions::Register("--size", true, "WxH  window size in pixels (default 540x960)",
                         [&s](const std::string& v) {
                             const size_t x = v.find('x');
                             if (x == std::string::npos) return false;
                             auto w = ParseNumber(v.substr(0, x), 64, 8192),
                                  h = ParseNumber(v.substr(x + 1), 64, 8192);
                             if (!w || !h) return false;
                             s.width = static_cast<int>(*w);
                             s.height = static_cast<int>(*h);
                             return true;
                         });
}

// Closes the mixer when it goes: declared after the game (or the runtime), so the mixer
// closes before the window does.
struct CloseAudio {
    CloseAudio() = default;
    CloseAudio(const CloseAudio&) = delete;
    CloseAudio& operator=(const CloseAudio&) = delete;
    ~CloseAudio() { Audio::SetDevice(nullptr); }
};

// The script's hooks that only the program around the game has.
sim::ScriptHooks HooksFor(Runtime& runtime, SdlBackend* window, const bool& quit) {
    sim::ScriptHooks hooks;
    hooks.quitRequested = [&runtime, &quit] { return quit || runtime.backend().QuitRequested(); };
    hooks.refusal = [] { return content::StartupRefusal(); };
    if (window) {
        hooks.requestShot = [window](const std::string& path) {
            window->RequestScreenshot(path, window->framesDrawn() + 1);
        };
        hooks.shotWritten = [window] { return window->screenshotWritten(); };
        hooks.keyPressed = [window](Key key) {
            if (key == Key::F11) window->ToggleFullscreen();
        };
    }
    return hooks;
}

std::string Outcome(const sim::HeadlessGame& game) {
    if (!game.IsOver()) return "not over";
    return game.Won() ? "won" : "lost";
}

// A recorded game played as the simulator plays it: the game starts as match3-sim
// starts it (its level, seed and items, a save in memory, no first-time help) and
// takes each swap and booster at its frame, so the window shows the simulator's game
// bit for bit, at the pace of play. Then the script, if any, or the window until it
// is closed.
int PlayReplay(const Settings& settings, const std::optional<sim::Script>& script,
               std::unique_ptr<Backend> backend, SdlBackend* window) {
    std::string error;
    const auto text = ReadUntrustedFile(settings.replay, sim::kMaxReplayBytes, &error);
    if (!text) {
        std::cerr << "match3: " << settings.replay << ": " << error << "\n";
        return 2;
    }
    const auto replay = sim::ParseReplay(*text, &error);
    if (!replay) {
        std::cerr << "match3: " << settings.replay << ": " << error << "\n";
        return 2;
    }
    // The game owns the window: the mixer opens before it starts and closes before it goes.
    if (!settings.headless) Audio::SetDevice(platform::OpenSdlAudio());
    sim::GameStartError refused;
    auto game =
        sim::HeadlessGame::Start({replay->level, replay->levelFile, replay->seed}, &refused,
                                 replay->boosters, replay->aiDifficulty, std::move(backend));
    if (!game) {
        Audio::SetDevice(nullptr);
        std::cerr << "match3: " << refused.message << "\n";
        return refused.status;
    }
    const CloseAudio closeAudio;
    game->KeepFinalBoard();
    Runtime& runtime = game->runtime();
    bool quit = false;
    MainMenuManager::quitApp = [&quit] { quit = true; };
    const auto closed = [&] { return quit || runtime.backend().QuitRequested(); };
    sim::ReplayPlayback playback(*game, *replay);
    for (;;) {
        if (closed()) return 0;
        const bool stepped = playback.Step();
        for (const std::string& warning : playback.TakeWarnings())
            std::cerr << "match3: warning: " << warning << "\n";
        if (!stepped) break;
        Audio::device().Upkeep();
        if (window) window->WaitForNextFrame();
    }
    if (!playback.error().empty()) {
        std::cerr << "match3: " << settings.replay << ": " << playback.error() << "\n";
        return 2;
    }
    const bool same = playback.MatchesRecording();
    std::cout << "replay: " << Outcome(*game) << ", score " << game->score() << ", stars "
              << game->stars() << ", moves " << game->movesUsed() << ", frame " << game->frame()
              << "; the board is "
              << (same ? "the recorded one"
                       : "not the recorded one (digest " + playback.BoardDigest() + ", recorded " +
                             replay->digest + ")")
              << std::endl;
    if (script) {
        const sim::ScriptResult result =
            sim::RunScript(runtime, *script, HooksFor(runtime, window, quit));
        if (result.status != 0) {
            std::cerr << "match3: " << result.message << "\n";
            return result.status;
        }
    } else if (window) {
        // The end stays on screen until the window is closed.
        while (!closed()) {
            game->Step();
            Audio::device().Upkeep();
            window->WaitForNextFrame();
        }
    }
    return same ? 0 : 1;
}

#ifdef __EMSCRIPTEN__
// The page hears of each page the game shows (its first menu frame is the load time).
void TellPageShown() {
    static std::string shown;  // what the page was told last
    const std::string page = Pages::Current();
    if (page == shown) return;
    shown = page;
    EM_ASM(
        {
            if (Module.match3PageShown) Module.match3PageShown(UTF8ToString($0));
        },
        page.c_str());
}
#endif

}  // namespace

// A page the player opens from the board that the simulator's games never show: what
// the game does from there on is not the simulator's.
bool LeavesTheSimulatorsGame() {
    if (!UIAssistant::main) return false;
    const std::string page = UIAssistant::main->GetCurrentPage();
    return page == "Pause" || page == "Booster" || page == "Store" || page == "Settings";
}

// The player's game kept as a replay: the level starts as match3-sim starts it (a save
// in memory, no first-time help, the same frames from the first) and each swap goes to
// the session between frames, where the simulator asks for its own, so match3-sim
// replay plays the same game. The file is written after every swap and once the level
// is over (that is where the recording ends); a window stays open until it is closed.
int RecordGame(const Settings& settings, uint64_t seed, const std::optional<sim::Script>& script,
               std::unique_ptr<Backend> backend, SdlBackend* window) {
    const auto level = AppOptions::Value("--level");
    // The game owns the window: the mixer opens before it starts and closes before it goes.
    if (!settings.headless) Audio::SetDevice(platform::OpenSdlAudio());
    sim::GameStartError refused;
    auto game = sim::HeadlessGame::Start({std::stoi(*level), "", seed}, &refused, {}, {},
                                         std::move(backend));
    if (!game) {
        Audio::SetDevice(nullptr);
        std::cerr << "match3: " << refused.message << "\n";
        return refused.status;
    }
    const CloseAudio closeAudio;
    Runtime& runtime = game->runtime();
    bool quit = false;
    MainMenuManager::quitApp = [&quit] { quit = true; };
    const auto closed = [&] { return quit || runtime.backend().QuitRequested(); };
    sim::ReplayRecorder recorder(*game);
    std::optional<sim::Replay> ended;
    bool written = true;
    const auto write = [&](const sim::Replay& replay) {
        written = WriteFileAtomically(settings.record, sim::FormatReplay(replay));
        if (!written) std::cerr << "match3: cannot write the replay to " << settings.record << "\n";
    };
    // The last frame the simulator would have played the same way.
    sim::Replay kept = recorder.Finish();
    const auto end = [&](const sim::Replay& replay, const std::string& how) {
        ended = replay;
        write(replay);
        std::cout << "record: " << how << "; kept in " << settings.record << std::endl;
    };
    const auto frame = [&] {
        game->Step();
        if (ended) return;
        const bool swapped = recorder.AfterFrame();
        if (LeavesTheSimulatorsGame()) {
            end(kept, "the recording ends at frame " + std::to_string(kept.frames) +
                          ", where the player left the board for the page " +
                          UIAssistant::main->GetCurrentPage() +
                          " (the simulator never pauses or uses the shelf)");
            return;
        }
        kept = recorder.Finish();
        if (game->IsOver())
            end(kept, Outcome(*game) + ", score " + std::to_string(game->score()) + ", stars " +
                          std::to_string(game->stars()) + ", moves " +
                          std::to_string(game->movesUsed()) + ", frame " +
                          std::to_string(game->frame()));
        else if (swapped)
            write(kept);
    };
    write(recorder.Finish());
    if (script) {
        sim::ScriptHooks hooks = HooksFor(runtime, window, quit);
        hooks.stepFrame = frame;
        const sim::ScriptResult result = sim::RunScript(runtime, *script, hooks);
        if (result.status != 0) std::cerr << "match3: " << result.message << "\n";
        if (!ended) write(recorder.Finish());
        return result.status != 0 ? result.status : (written ? 0 : 1);
    }
    while (!closed()) {
        frame();
        Audio::device().Upkeep();
        if (window) window->WaitForNextFrame();
    }
    if (!ended) write(recorder.Finish());
    return written ? 0 : 1;
}

#ifdef __EMSCRIPTEN__
// What the browser test asks of the running game (tools/web-test). Each answer stays
// valid until the next call.
extern "C" {

// The script driver's dump of the game as it is now (JSON).
EMSCRIPTEN_KEEPALIVE const char* match3_dump() {
    static std::string text;
    text = sim::FormatScriptDump({});
    return text.c_str();
}

// Where a press reaches the element or scene object a script's tap names ("Story",
// "LevelButton_1", "Slot_3x4", "SpinWheel/Close"): "x y" in the canvas's pixels from
// its top-left corner, or "" when it is not shown or a page transition (which drops
// presses) plays.
EMSCRIPTEN_KEEPALIVE const char* match3_aim(const char* path) {
    static std::string text;
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = path; *c; ++c) {
        if (*c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += *c;
        }
    }
    parts.push_back(part);
    text.clear();
    if (Pages::InTransition()) return text.c_str();
    const sim::TapAim aim = sim::AimAt(parts);
    if (aim.screen && Runtime::HasCurrent())
        text = std::to_string(aim.screen->x) + " " +
               std::to_string(Runtime::Current().backend().ScreenSize().y - aim.screen->y);
    return text.c_str();
}

// A download through the game's own web downloads (the feed's and the icons' way in):
// its id, then, once done, "ok STATUS BYTES" or "error STATUS TEXT" ("" while it runs).
EMSCRIPTEN_KEEPALIVE int match3_download(const char* url) {
    return WebDownloads::Main().Start(url);
}
EMSCRIPTEN_KEEPALIVE const char* match3_download_result(int id) {
    static std::string text;
    text.clear();
    WebDownloads& downloads = WebDownloads::Main();
    if (!downloads.IsDone(id)) return text.c_str();
    const WebResult r = downloads.Take(id);
    text = (r.ok ? "ok " : "error ") + std::to_string(r.httpStatus) + " " +
           (r.ok ? std::to_string(r.bytes.size()) : r.error);
    return text.c_str();
}

// A swap the board takes now, as "x1 y1 x2 y2" in board cells, or "" when the level is
// not being played.
EMSCRIPTEN_KEEPALIVE const char* match3_move() {
    static std::string text;
    text.clear();
    SessionAssistant* session = SessionAssistant::main.get();
    if (!session || !session->isPlaying) return text.c_str();
    for (const SessionAssistant::Move& m : session->FindMoves()) {
        if (!m.solution) continue;
        text = std::to_string(m.from.x) + " " + std::to_string(m.from.y) + " " +
               std::to_string(m.to.x) + " " + std::to_string(m.to.y);
        break;
    }
    return text.c_str();
}
}
#endif

int main(int argc, char** argv) {
    platform::KeepLargeBlocksOffTheHeap();
    Settings settings;
    RegisterBuiltInOptions(settings);
    content::RegisterContent();
    std::string error;
    if (!AppOptions::Parse(argc, argv, error)) {
        std::cerr << "match3: " << error << "\n";
        return 2;
    }
    if (AppOptions::Has("--help")) {
        std::cout << "Usage: match3 [options]\n"
                     "A match-three puzzle game. F11 toggles full screen, Escape goes back.\n\n"
                  << AppOptions::HelpText();
        return 0;
    }
    if (AppOptions::Has("--version")) {
        std::cout << "match3 " << MATCH3_VERSION << "\n";
        return 0;
    }
    settings.headless = AppOptions::Has("--headless");
    if (!settings.screenshot.empty() && settings.headless) {
        std::cerr << "match3: --screenshot needs a window (drop --headless)\n";
        return 2;
    }
    if (!settings.record.empty()) {
        if (!AppOptions::Has("--level")) {
            std::cerr << "match3: --record plays the level --level N names\n";
            return 2;
        }
        for (const char* other : {"--replay", "--page", "--feed", "--screenshot", "--frames"})
            if (AppOptions::Has(other)) {
                std::cerr << "match3: --record keeps one level from its start: drop " << other
                          << "\n";
                return 2;
            }
    }
    if (!settings.replay.empty()) {
        for (const char* other :
             {"--level", "--page", "--seed", "--feed", "--screenshot", "--frames"})
            if (AppOptions::Has(other)) {
                std::cerr
                    << "match3: --replay plays the recorded level with its seed from its start: "
                       "drop "
                    << other << "\n";
                return 2;
            }
    }
    std::optional<sim::Script> script;
    if (!settings.script.empty()) {
        if (settings.frames || !settings.screenshot.empty()) {
            std::cerr << "match3: --script runs until its last line and takes its pictures "
                         "with shot: drop --frames and --screenshot\n";
            return 2;
        }
        script = sim::ReadScriptFile(settings.script, error);
        if (!script) {
            std::cerr << "match3: " << error << "\n";
            return 2;
        }
    }
    // A screenshot waits for the page the command line opens on, then --frames more.
    const bool screenshot = !settings.screenshot.empty();
    const long long shotDelay = settings.frames > 0 ? settings.frames : 60;
    if (screenshot) settings.frames = 0;
    // Reproducible runs: headless, screenshots and scripts use a fixed time step and seed.
    const bool fixedStep = settings.headless || !settings.screenshot.empty() || script;
    uint64_t seed = 1;
    if (settings.seed)
        seed = *settings.seed;
    else if (!fixedStep)
        seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    std::unique_ptr<Backend> backend;
    SdlBackend* window = nullptr;
    if (settings.headless) {
        backend = std::make_unique<HeadlessBackend>();
    } else {
        WindowOptions options;
        options.width = settings.width;
        options.height = settings.height;
        options.renderer = settings.renderer;
        auto sdl = SdlBackend::Create(options, error);
        if (!sdl) {
            std::cerr << "match3: " << error
                      << "\n(run with --headless where there is no display)\n";
            return 1;
        }
        window = sdl.get();
        backend = std::move(sdl);
    }
    InstallTtfFonts();
    if (!settings.replay.empty() || !settings.record.empty()) {
        // A replay and a recording play on a save in memory, as the simulator's games do:
        // the player's own is not touched.
        if (!settings.record.empty()) {
            // A recording needs a seed it can name: the clock's when none is given.
            const uint64_t own = settings.seed ? *settings.seed : seed;
            return RecordGame(settings, own, script, std::move(backend), window);
        }
        return PlayReplay(settings, script, std::move(backend), window);
    }
    // The player's save: one SQLite file in the data folder (after --data-dir), opened
    // before any scene wakes so the profile reads the real record.
    SettingsStore::SetCurrent(SettingsStore::OpenFile(DataDirectory()));

    Runtime runtime(std::move(backend), seed);
    // A player's game: a new profile meets the first-time help.
    HelpCards::offered = true;
    // Sound plays in the window only; the mixer closes before the window does. Nobody
    // hears a headless game, so its sounds keep their names without being made, as in
    // the simulator: it starts at once.
    if (!settings.headless) Audio::SetDevice(platform::OpenSdlAudio());
    if (settings.headless) SetSilentSynthesis(true);
    const CloseAudio closeAudio;
    // The main menu's quit button ends the loop like closing the window does.
    bool quit = false;
    MainMenuManager::quitApp = [&quit] { quit = true; };
    runtime.LoadSceneNow("Loader");
    if (script) {
        const sim::ScriptResult result =
            sim::RunScript(runtime, *script, HooksFor(runtime, window, quit));
        SettingsStore::Current().Save();
        if (result.status != 0) std::cerr << "match3: " << result.message << "\n";
        return result.status;
    }
    const std::string firstPage = content::CommandLinePage();
    bool shotRequested = false;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    std::optional<int> endStatus;  // a frame that ends the run with its own status
    const auto runFrame = [&]() -> bool {
        if (settings.frames != 0 && frame >= settings.frames) return false;
        if (quit || runtime.backend().QuitRequested()) return false;
        float dt = 1.0f / 60;
        if (!fixedStep) {
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        runtime.Step(dt);
        // Missing data or a level that does not exist ends the run, not a page that waits.
        if (const std::string why = content::StartupRefusal(); !why.empty()) {
            std::cerr << "match3: " << why;
            endStatus = 2;
            return false;
        }
        if (window && screenshot) {
            if (!shotRequested && content::PageIsShown(firstPage)) {
                window->RequestScreenshot(settings.screenshot,
                                          window->framesDrawn() + static_cast<uint64_t>(shotDelay));
                shotRequested = true;
            }
            if (window->screenshotWritten()) return false;
            if (frame >= kPageWaitFrames && !shotRequested) {
                std::cerr << "match3: the page " << firstPage << " was not shown within "
                          << kPageWaitFrames / 60 << " s; no screenshot was taken\n";
                endStatus = 1;
                return false;
            }
        }
        Audio::device().Upkeep();
#ifdef __EMSCRIPTEN__
        TellPageShown();
#endif
        if (window && !fixedStep) window->WaitForNextFrame();
        ++frame;
        return true;
    };
    platform::RunMainLoop(runFrame);
    if (endStatus) return *endStatus;
    // Keys changed since the last flush (volumes, prompts) reach the disk on quit.
    SettingsStore::Current().Save();
    if (window && screenshot && !window->screenshotWritten()) {
        std::cerr << "match3: the screenshot was not written\n";
        return 1;
    }
    return 0;
}
