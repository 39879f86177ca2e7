#include "sim/ScriptDriver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "ads/LoadListAds.h"
#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "profile/Clock.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "session/ControlAssistant.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "sim/CalmDetector.h"
#include "sim/HeadlessGame.h"
#include "sim/ScriptDump.h"
#include "sim/ScriptTargets.h"

namespace sim {

namespace {

using engine::Vec2;

constexpr double kSettleSeconds = 10;
// A drag moves over this many frames between its press and its release.
constexpr int kDragFrames = 6;
// Frames a shot may wait for the window to draw.
constexpr int kShotFrames = 30;

uint64_t FramesFor(double seconds) {
    return static_cast<uint64_t>(std::llround(seconds / kFrameSeconds));
}

std::string CellName(const Cell& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

// The calendar of a script run: a fixed moment when the run starts, then the game's
// own clock, so the stored life and reward times come out the same on every run.
class ScriptClock : public Clock {
  public:
    static constexpr int64_t kStartUnixSeconds = 1736164800;  // 2025-01-06 12:00 UTC

    explicit ScriptClock(const engine::Runtime& runtime) : runtime_(runtime) {}
    DateTime UtcNow() const override {
        const auto elapsed =
            static_cast<int64_t>(runtime_.unscaledTime() * DateTime::kTicksPerSecond);
        return DateTime(DateTime::FromUnixSeconds(kStartUnixSeconds).Ticks() + elapsed,
                        DateTimeKind::Utc);
    }

  private:
    const engine::Runtime& runtime_;
};

// A step that cannot act: the reason, said once.
struct StepFailed {
    std::string why;
};
// The game cannot go on at all.
struct GameRefused {
    std::string why;
};

class ScriptRun {
  public:
    ScriptRun(engine::Runtime& runtime, const ScriptHooks& hooks)
        : runtime_(runtime), hooks_(hooks) {
        // The first dump lists what played since the run began.
        AudioAssistant::TakeShots();
    }

    // False once the game quit.
    bool Run(const ScriptStep& step) {
        using Kind = ScriptStep::Kind;
        switch (step.kind) {
            case Kind::Tap:
                return Tap(step);
            case Kind::Drag:
                return Drag(step.cells);
            case Kind::Key:
                return Key(step.key);
            case Kind::Wheel:
                return Wheel(step.wheel);
            case Kind::Wait:
                return Frames(FramesFor(step.seconds));
            case Kind::UntilPage:
                return UntilPage(step.name, step.seconds);
            case Kind::UntilShown:
                return UntilShown(step.path, step.seconds);
            case Kind::UntilCalm:
                return WaitForCalmBoard(step.seconds);
            case Kind::Dump:
                Dump(step.name);
                return true;
            case Kind::Shot:
                return Shot(step.name);
        }
        return true;
    }

  private:
    using RealClock = std::chrono::steady_clock;

    // While a download is on its way, a frame lasts at least its 1/60 s of real time,
    // as in a player's window: the network answers in real time, and a script's game
    // seconds (a wait, the limit of an until-shown) must not run out before it can.
    void KeepPaceWithTheNetwork() {
        LoadListAds* loader = LoadListAds::main.get();
        if (loader && loader->downloads().RunningCount() > 0 && lastFrame_)
            std::this_thread::sleep_until(*lastFrame_ +
                                          std::chrono::duration_cast<RealClock::duration>(
                                              std::chrono::duration<double>(kFrameSeconds)));
        lastFrame_ = RealClock::now();
    }

    bool Frame() {
        if (hooks_.quitRequested && hooks_.quitRequested()) return false;
        KeepPaceWithTheNetwork();
        if (hooks_.stepFrame)
            hooks_.stepFrame();
        else
            runtime_.Step(kFrameSeconds);
        if (hooks_.refusal)
            if (std::string why = hooks_.refusal(); !why.empty()) throw GameRefused{why};
        return !(hooks_.quitRequested && hooks_.quitRequested());
    }
    bool Frames(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }
    // Steps until `done` or `seconds` have passed; `timedOut` tells which.
    bool FramesUntil(const std::function<bool()>& done, double seconds, bool& timedOut) {
        const uint64_t limit = FramesFor(seconds);
        timedOut = false;
        for (uint64_t i = 0; !done(); ++i) {
            if (i >= limit) {
                timedOut = true;
                return true;
            }
            if (!Frame()) return false;
        }
        return true;
    }
    void Input(std::function<void(engine::Input&)> action) {
        runtime_.backend().QueueInput(std::move(action));
    }

    // Taps and keys go in once no page transition plays: one that does drops them.
    bool Settle() {
        bool timedOut = false;
        return FramesUntil([] { return CPanel::uiAnimation == 0; }, kSettleSeconds, timedOut);
    }

    bool Tap(const ScriptStep& step) {
        if (!Settle()) return false;
        std::optional<Vec2> at;
        if (step.point) {
            at = CanvasToScreen(*step.point);
            if (!at) throw StepFailed{"there is no canvas to tap on"};
        } else {
            const TapAim aim = AimAt(step.path);
            if (!aim.screen) throw StepFailed{aim.error};
            at = aim.screen;
        }
        const Vec2 p = *at;
        Input([p](engine::Input& in) { in.PressMouse(0, p); });
        if (!Frame()) return false;
        Input([p](engine::Input& in) { in.ReleaseMouse(0, p); });
        return Frame();
    }

    bool Key(engine::Key key) {
        if (!Settle()) return false;
        Input([key](engine::Input& in) { in.PressKey(key); });
        if (hooks_.keyPressed) hooks_.keyPressed(key);
        if (!Frame()) return false;
        Input([key](engine::Input& in) { in.ReleaseKey(key); });
        return Frame();
    }

    // The turn comes in one frame, as a mouse wheel's notches do.
    bool Wheel(float notches) {
        if (!Settle()) return false;
        Input([notches](engine::Input& in) { in.wheel = {0, notches}; });
        return Frame();
    }

    bool UntilPage(const std::string& page, double seconds) {
        const UIAssistant* ui = UIAssistant::main;
        if (ui && !ui->FindPage(page)) throw StepFailed{"the game has no page \"" + page + "\""};
        bool timedOut = false;
        const auto shown = [&page] {
            return UIAssistant::main && UIAssistant::main->GetCurrentPage() == page &&
                   CPanel::uiAnimation == 0;
        };
        if (!FramesUntil(shown, seconds, timedOut)) return false;
        if (timedOut) {
            const std::string now = UIAssistant::main ? UIAssistant::main->GetCurrentPage() : "";
            throw StepFailed{"the page \"" + page + "\" did not come within " +
                             FormatSeconds(seconds) + " (the page is \"" + now + "\")"};
        }
        return true;
    }

    // Until a tap on `path` would reach it: shown, no page transition plays, and it
    // stands still (a dialog that pops in moves its buttons under the pointer).
    bool UntilShown(const std::vector<std::string>& path, double seconds) {
        bool timedOut = false;
        std::optional<Vec2> last;
        const auto shown = [&path, &last] {
            const std::optional<Vec2> now =
                CPanel::uiAnimation == 0 ? AimAt(path).screen : std::nullopt;
            const bool still = now && last && now->x == last->x && now->y == last->y;
            last = now;
            return still;
        };
        if (!FramesUntil(shown, seconds, timedOut)) return false;
        if (timedOut) {
            std::string name;
            for (const std::string& part : path) name += (name.empty() ? "" : "/") + part;
            throw StepFailed{"\"" + name + "\" was not shown within " + FormatSeconds(seconds)};
        }
        return true;
    }

    // The board is ready for a player's swap: the level plays and nothing has moved,
    // matched or fallen for a second, as the simulator waits before its swaps.
    bool WaitForCalmBoard(double seconds = kDefaultPageWait) {
        CalmDetector calm;
        const auto ready = [&calm] {
            const SessionAssistant* s = SessionAssistant::main.get();
            return s && s->isPlaying && calm.IsCalm() && CPanel::uiAnimation == 0;
        };
        const uint64_t limit = FramesFor(seconds);
        for (uint64_t i = 0; !ready(); ++i) {
            if (i >= limit)
                throw StepFailed{"the board did not settle for a swap within " +
                                 FormatSeconds(seconds)};
            if (!Frame()) return false;
            calm.Observe(Signals(), runtime_.deltaTime());
        }
        return true;
    }
    CalmSignals Signals() const {
        CalmSignals out = SessionSignals();
        if (out.canIWait)
            for (const Chip* c : runtime_.FindObjectsOfType<Chip>())
                out.destroying += c->destroying;
        return out;
    }

    // Where a cell is on the screen, through the camera the board's input uses.
    static std::optional<Vec2> CellOnScreen(const Slot& slot) {
        const engine::Camera* camera = nullptr;
        if (const GameCamera* board = GameCamera::main.get())
            camera = board->gameObject().GetComponent<engine::Camera>();
        if (!camera) camera = engine::Camera::main();
        if (!camera) return std::nullopt;
        const engine::Vec3 p = camera->WorldToScreenPoint(slot.gameObject().position());
        const Vec2 size = camera->pixelSize();
        if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) return std::nullopt;
        return Vec2{p.x, p.y};
    }

    bool Drag(const CellSwap& cells) {
        if (!WaitForCalmBoard()) return false;
        const Slot* from = Slot::GetSlot(cells.from.x, cells.from.y);
        const Slot* to = Slot::GetSlot(cells.to.x, cells.to.y);
        if (!from || !from->gameObject().activeInHierarchy())
            throw StepFailed{"the board has no cell " + CellName(cells.from)};
        if (!to || !to->gameObject().activeInHierarchy())
            throw StepFailed{"the board has no cell " + CellName(cells.to)};
        if (std::abs(cells.from.x - cells.to.x) + std::abs(cells.from.y - cells.to.y) != 1)
            throw StepFailed{"cells " + CellName(cells.from) + " and " + CellName(cells.to) +
                             " are not side by side"};
        if (!from->chip()) throw StepFailed{"there is no chip on " + CellName(cells.from)};
        const auto a = CellOnScreen(*from), b = CellOnScreen(*to);
        if (!a || !b) throw StepFailed{"the cells are not on the screen"};
        if (engine::UI::IsPointerOverUI(*a))
            throw StepFailed{"cell " + CellName(cells.from) + " is covered by the interface"};

        // Past the neighbour when the cells are close: the board takes a drag only
        // once it is longer than its share of the screen.
        const Vec2 d = *b - *a;
        const float minimum =
            ControlAssistant::kDragShare * runtime_.backend().ScreenSize().y * 1.5f;
        const Vec2 end = *a + d * std::max(1.0f, minimum / std::max(d.Length(), 1.0f));

        bool asked = false;
        const int listen = ControlAssistant::swap->Add([&asked](Chip*, Side) { asked = true; });
        struct Unlisten {
            int id;
            ~Unlisten() { ControlAssistant::swap->Remove(id); }
        } unlisten{listen};
        const Vec2 start = *a;
        Input([start](engine::Input& in) { in.PressMouse(0, start); });
        if (!Frame()) return false;
        for (int i = 1; i <= kDragFrames; ++i) {
            const Vec2 p = start + (end - start) * (static_cast<float>(i) / kDragFrames);
            Input([p](engine::Input& in) { in.mousePosition = p; });
            if (!Frame()) return false;
        }
        Input([end](engine::Input& in) { in.ReleaseMouse(0, end); });
        if (!Frame()) return false;
        if (!asked)
            throw StepFailed{"the board took no swap from the drag " + CellName(cells.from) +
                             " to " + CellName(cells.to)};
        return true;
    }

    void Dump(const std::string& path) {
        const std::string text = FormatScriptDump(AudioAssistant::TakeShots());
        if (!engine::WriteFileAtomically(path, text)) throw StepFailed{"cannot write " + path};
    }

    bool Shot(const std::string& path) {
        if (!hooks_.requestShot || !hooks_.shotWritten)
            throw StepFailed{"a screenshot needs the window (run without --headless)"};
        hooks_.requestShot(path);
        for (int i = 0; i < kShotFrames; ++i) {
            if (!Frame()) return false;
            if (hooks_.shotWritten()) return true;
        }
        hooks_.requestShot("");
        throw StepFailed{"the screenshot " + path + " was not written"};
    }

    static std::string FormatSeconds(double s) {
        std::string text = std::to_string(s);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text + " s";
    }

    engine::Runtime& runtime_;
    const ScriptHooks& hooks_;
    std::optional<RealClock::time_point> lastFrame_;
};

}  // namespace

ScriptResult RunScript(engine::Runtime& runtime, const Script& script, const ScriptHooks& hooks) {
    ScriptResult result;
    Clock::SetCurrent(std::make_shared<ScriptClock>(runtime));
    struct SystemClockAfter {
        ~SystemClockAfter() { Clock::SetCurrent(nullptr); }
    } systemClockAfter;
    ScriptRun run(runtime, hooks);
    for (const ScriptStep& step : script.steps) {
        try {
            if (!run.Run(step)) {
                result.quit = true;
                return result;
            }
        } catch (const StepFailed& failed) {
            result.status = kExitStepFailed;
            result.message = (script.name.empty() ? "" : script.name + " ") + "line " +
                             std::to_string(step.line) + " (" + step.text + "): " + failed.why;
            return result;
        } catch (const GameRefused& refused) {
            result.status = 2;
            result.message = refused.why;
            while (!result.message.empty() && result.message.back() == '\n')
                result.message.pop_back();
            return result;
        }
    }
    return result;
}

}  // namespace sim
