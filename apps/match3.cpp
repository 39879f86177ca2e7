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
#include "engine/platform/Memory.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlFonts.h"
#include "screens/HelpCards.h"
#include "screens/MainMenuManager.h"
#include "sim/ScriptDriver.h"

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

}  // namespace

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
    // The player's save: one SQLite file in the data folder (after --data-dir), opened
    // before any scene wakes so the profile reads the real record.
    SettingsStore::SetCurrent(SettingsStore::OpenFile(DataDirectory()));

    Runtime runtime(std::move(backend), seed);
    // A player's game: a new profile meets the first-time help.
    HelpCards::offered = true;
    // Sound plays in the window only; the mixer closes before the window does.
    if (!settings.headless) Audio::SetDevice(platform::OpenSdlAudio());
    struct CloseAudio {
        ~CloseAudio() { Audio::SetDevice(nullptr); }
    } closeAudio;
    // The main menu's quit button ends the loop like closing the window does.
    bool quit = false;
    MainMenuManager::quitApp = [&quit] { quit = true; };
    runtime.LoadSceneNow("Loader");
    if (script) {
        sim::ScriptHooks hooks;
        hooks.quitRequested = [&] { return quit || runtime.backend().QuitRequested(); };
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
        const sim::ScriptResult result = sim::RunScript(runtime, *script, hooks);
        SettingsStore::Current().Save();
        if (result.status != 0) std::cerr << "match3: " << result.message << "\n";
        return result.status;
    }
    const std::string firstPage = content::CommandLinePage();
    bool shotRequested = false;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long long frame = 0; settings.frames == 0 || frame < settings.frames; ++frame) {
        if (quit || runtime.backend().QuitRequested()) break;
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
            return 2;
        }
        if (window && screenshot) {
            if (!shotRequested && content::PageIsShown(firstPage)) {
                window->RequestScreenshot(settings.screenshot,
                                          window->framesDrawn() + static_cast<uint64_t>(shotDelay));
                shotRequested = true;
            }
            if (window->screenshotWritten()) break;
            if (frame >= kPageWaitFrames && !shotRequested) {
                std::cerr << "match3: the page " << firstPage << " was not shown within "
                          << kPageWaitFrames / 60 << " s; no screenshot was taken\n";
                return 1;
            }
        }
        Audio::device().Upkeep();
        if (window && !fixedStep) window->WaitForNextFrame();
    }
    // Keys changed since the last flush (volumes, prompts) reach the disk on quit.
    SettingsStore::Current().Save();
    if (window && screenshot && !window->screenshotWritten()) {
        std::cerr << "match3: the screenshot was not written\n";
        return 1;
    }
    return 0;
}
