/*
 * Runs a whole game without a person at it: Start builds the save, the scene and the level, Step
 * advances one frame, and AfterFrame then keeps the books, answers the dialogs and feeds the calm
 * detector. Callers wait with RunUntilCalm or RunUntilSettled, act through RequestSwap or
 * UseBooster, and wait again, as an accepted action resets the calm. A booster that needs a target
 * is carried on by DriveBooster, once per Step, until it ends or is given up. Capture and
 * FinalView turn the state into plain data.
 */
#include "sim/HeadlessGame.h"

#include <algorithm>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/GameData.h"
#include "board/IBlock.h"
#include "board/IChipLogic.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/Utils.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Synth.h"
#include "engine/ui/UIButton.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"
#include "services/Pages.h"
#include "session/ControlAssistant.h"
#include "session/SessionAssistant.h"
#include "session/SessionHooks.h"
#include "sim/GameScene.h"
#include "sim/LevelCheck.h"
#include "specials/BoosterButton.h"
#include "specials/IBoosterLogic.h"
#include "specials/SUBoosterButton.h"

namespace sim {

namespace {

SessionAssistant* Session() {
    return SessionAssistant::main.get();
}

const char* SideName(Side s) {
    switch (s) {
        case Side::Null:
            return "Null";
        case Side::Top:
            return "Top";
        case Side::Bottom:
            return "Bottom";
        case Side::Right:
            return "Right";
        case Side::Left:
            return "Left";
        case Side::TopRight:
            return "TopRight";
        case Side::TopLeft:
            return "TopLeft";
        case Side::BottomRight:
            return "BottomRight";
        case Side::BottomLeft:
            return "BottomLeft";
    }
    return "?";
}

// The attached logic decides the kind; the chip's own field serves only a chip that has none.
ChipKind KindOf(const Chip* c) {
    if (const IChipLogic* logic = c->logic.get()) return logic->GetChipType();
    return c->chipType;
}

std::string BlockType(const IBlock* b) {
    if (dynamic_cast<const Block*>(b)) return "Block";
    if (dynamic_cast<const Branch*>(b)) return "Branch";
    if (dynamic_cast<const Weed*>(b)) return "Weed";
    return "Blocker";
}

std::string CurrentPage() {
    return UIAssistant::main ? UIAssistant::main->GetCurrentPage() : std::string();
}

bool IsResultPage(const std::string& page) {
    return page == "YouWin" || page == "YouWinBestScore" || page == "YouLose";
}

// The slots' folder stands for the whole board: without it no cell is looked up and a captured
// grid shows no slots.
bool BoardExists() {
    return static_cast<bool>(Slot::folder);
}

// Says which levels there are, so the next try can be right.
std::string NoSuchLevel(int level) {
    std::string text = "there is no level " + std::to_string(level);
    if (Level::all->empty()) return text + ": no level was read (is the data folder right?)";
    text += "; the levels are " + Level::Numbers();
    if (Level::unread->count(level))
        text += ", and level " + std::to_string(level) + " could not be read (see the error above)";
    return text;
}

// A booster's page stands this long before the hand taps: the booster first waits for
// the board to be idle for a tenth of a second.
constexpr uint64_t kAimFrames = 15;
// A booster that has not finished by then was given a target it refuses: it is cancelled.
constexpr uint64_t kBoosterGiveUpFrames = 600;

// The shelf's button of the item, when the level shows it.
BoosterButton* ShelfButton(const engine::Runtime& runtime, const std::string& item) {
    for (BoosterButton* b : runtime.FindObjectsOfType<BoosterButton>())
        if (b->boosterItemId == item && b->gameObject().activeInHierarchy()) return b;
    return nullptr;
}

// Where a cell is on the screen, through the camera the board's input uses.
std::optional<engine::Vec2> CellOnScreen(const Slot& slot) {
    const engine::Camera* camera = nullptr;
    if (const GameCamera* board = GameCamera::main.get())
        camera = board->gameObject().GetComponent<engine::Camera>();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vec3 p = camera->WorldToScreenPoint(slot.gameObject().position());
    return engine::Vec2{p.x, p.y};
}

// Columns are compared before rows, so the answer fits straight neighbours only: from (2,3) to
// (3,3) is Right, from (2,3) to (2,4) is Top. Equal cells would give Bottom.
Side SideTowards(const Cell& from, const Cell& to) {
    if (to.x > from.x) return Side::Right;
    if (to.x < from.x) return Side::Left;
    return to.y > from.y ? Side::Top : Side::Bottom;
}

}  // namespace

int HeadlessGame::ItemCount(const std::string& item) const {
    MakeCurrent();
    return ItemCounter::Count(item);
}

bool HeadlessGame::OffersBooster(const std::string& item) const {
    MakeCurrent();
    return ShelfButton(*runtime_, item) != nullptr;
}

bool HeadlessGame::UseBooster(const BoosterUse& use) {
    MakeCurrent();
    const SessionAssistant* s = Session();
    // One booster at a time, and only on the Field page with no page change under way. These
    // checks and the ones below come before the click, so a refusal spends nothing and leaves the
    // calm as it was.
    if (booster_ || !s || !BoosterButton::BoardTakesBooster() || Pages::InTransition() ||
        CurrentPage() != "Field")
        return false;
    BoosterButton* button = ShelfButton(*runtime_, use.item);
    if (!button || ItemCounter::Count(use.item) <= 0) return false;
    const int cells = BoosterCells(use.item);
    // A one-cell booster needs only `at`, a two-cell one needs `to` as well; for a booster without
    // a target both are ignored.
    if ((cells >= 1 && !HasCell(use.at)) || (cells == 2 && !HasCell(use.to))) return false;
    button->OnClick();
    calm_.Reset();
    // Without a target the click is all there is to do. Otherwise the use is kept here, and
    // DriveBooster points at the cell once the booster's page is up.
    if (cells > 0) booster_ = PendingBooster{use};
    return true;
}

// A small state machine run before each frame: Aim waits for the page and points at the target,
// Release lets the mouse go, Await watches for the end. A two-cell booster skips Release, because
// its swap is reported directly instead of by mouse.
void HeadlessGame::DriveBooster() {
    if (!booster_) return;
    PendingBooster& b = *booster_;
    ++b.frames;
    const bool onPage = CurrentPage() == "Booster" && !Pages::InTransition();
    // Presses the cancel button if there is one and the page is up. Either way the phase becomes
    // Await, so the usual end test or the last frame limit still closes the booster.
    auto cancel = [&] {
        const BoosterCancel* c = BoosterCancel::instane.get();
        engine::UIButton* button = c ? c->gameObject().GetComponent<engine::UIButton>() : nullptr;
        if (button && onPage) button->onClick.Invoke();
        b.phase = PendingBooster::Phase::Await;
    };
    switch (b.phase) {
        case PendingBooster::Phase::Aim: {
            // `frames` rises on every call, `ready` only while the page is up, because the test
            // stops before the increment otherwise. Counting from zero, the first fourteen frames
            // on the page return here and the fifteenth aims.
            if (!onPage || ++b.ready < kAimFrames) {
                if (b.frames > kBoosterGiveUpFrames) booster_.reset();
                return;
            }
            const Slot* slot = Slot::GetSlot(int2(b.use.at.x, b.use.at.y));
            if (BoosterCells(b.use.item) == 2) {
                // The board's input reports a drag as the chip and the side it goes to.
                if (slot && slot->chip())
                    ControlAssistant::swap->Invoke(slot->chip(), SideTowards(b.use.at, b.use.to));
                b.phase = PendingBooster::Phase::Await;
                return;
            }
            const auto at = slot ? CellOnScreen(*slot) : std::nullopt;
            // A cell whose slot is gone, or that no camera can project, cannot be tapped.
            if (!at) return cancel();
            const engine::Vec2 p = *at;
            // Press and release are queued in different calls, so a frame runs between them with
            // the button down.
            runtime_->backend().QueueInput([p](engine::Input& in) { in.PressMouse(0, p); });
            b.phase = PendingBooster::Phase::Release;
            return;
        }
        case PendingBooster::Phase::Release: {
            const engine::Vec2 p = runtime_->input().mousePosition;
            runtime_->backend().QueueInput([p](engine::Input& in) { in.ReleaseMouse(0, p); });
            b.phase = PendingBooster::Phase::Await;
            return;
        }
        case PendingBooster::Phase::Await:
            if (runtime_->FindGameObjectsWithTag(IBoosterLogic::kTag).empty() &&
                CurrentPage() != "Booster") {
                booster_.reset();
                // Calm gathered while the booster was under way says nothing about the board it
                // leaves, so the count starts anew.
                calm_.Reset();
            } else if (b.frames == kBoosterGiveUpFrames) {
                // The equality lets this happen on one frame only, number 600. The booster then
                // has up to frame 1200 to clear away, and on 1201 it is dropped regardless.
                cancel();
            } else if (b.frames > 2 * kBoosterGiveUpFrames) {
                booster_.reset();
            }
            return;
    }
}

bool HeadlessGame::HasMoveSearch() {
    return true;
}

std::vector<Candidate> HeadlessGame::Moves() const {
    MakeCurrent();
    std::vector<Candidate> out;
    SessionAssistant* s = Session();
    if (!s) return out;
    for (const SessionAssistant::Move& m : s->FindMoves())
        out.push_back({{{m.from.x, m.from.y}, {m.to.x, m.to.y}}, m.potencial});
    return out;
}

// Returns null on failure and, when `error` is given, fills in a code and a text: 2 for faulty
// data or a level that cannot be had, 1 for a scene without a board builder. The half-built game
// goes with the local pointer. The order matters: save before scene, items and difficulty before
// the level starts.
std::unique_ptr<HeadlessGame> HeadlessGame::Start(const GameSetup& setup, GameStartError* error,
                                                  const BoosterStock& boosters,
                                                  std::optional<float> aiDifficulty,
                                                  std::unique_ptr<engine::Backend> screen) {
    std::unique_ptr<HeadlessGame> game(new HeadlessGame());
    game->setup_ = setup;
    game->boosters_ = boosters;
    const bool unseen = !screen;
    if (!screen) screen = std::make_unique<engine::HeadlessBackend>();
    game->runtime_ = std::make_unique<engine::Runtime>(std::move(screen), setup.seed);
    // Nobody sees or hears the simulator's games: the cell marks stay as built and the
    // sounds keep their names without being made.
    if (unseen) {
        game->runtime_->SetUnseen(true);
        engine::SetSilentSynthesis(true);
    }
    // Every game starts from a fresh save in memory: the same seed gives the same game
    // whatever was played before on this machine.
    engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    BuildGameScene(*game->runtime_);
    // One frame for the scene's components to start (the profile reads the save in its
    // Start), as the menu is up before a player can choose a level.
    game->runtime_->Step(kFrameSeconds);
    if (const std::string faults = GameData::FaultReport(); !faults.empty()) {
        // The report's last character is cut off; the test above has ruled out an empty report, so
        // the length cannot wrap below zero.
        if (error) *error = {2, faults.substr(0, faults.size() - 1)};
        return nullptr;
    }

    // The items the player brings: held in the inventory, and the start-up ones
    // equipped on the level's card before it starts.
    if (ProfileAssistant* assistant = ProfileAssistant::main.get();
        assistant && assistant->local_profile)
        for (const auto& [item, count] : boosters) {
            (*assistant->local_profile)[item] = count;
            if (!IsShelfBooster(item)) SUBoosterButton::bag->push_back(item);
        }

    // Stays null for a registered level. From here on a non-null pointer means the level came from
    // a file, and the later branches go by that.
    std::shared_ptr<LevelProfile> profile;
    if (!setup.levelFile.empty()) {
        std::vector<std::string> kinds;
        if (const SessionAssistant* s = Session())
            for (const auto& row : s->chipInfos) kinds.push_back(row.name);
        std::string why;
        profile = LevelFiles::Read(setup.levelFile, kinds, &why);
        if (!profile) {
            if (error) *error = {2, why};
            return nullptr;
        }
    } else if (!Level::Full(setup.level)) {
        if (error) *error = {2, NoSuchLevel(setup.level)};
        return nullptr;
    }
    game->aiDifficulty_ = aiDifficulty;
    if (aiDifficulty) {
        // A copy of the level's description for this game only.
        const std::shared_ptr<LevelProfile>& source = profile ? profile : Level::all[setup.level];
        // The description is shared, so the difficulty must not be written into the source itself.
        // For a registered level the copy then replaces the table entry, which has to happen
        // before the start below picks the level up.
        auto own = std::make_shared<LevelProfile>(*source);
        own->ai_difficult = *aiDifficulty;
        if (profile)
            profile = own;
        else
            Level::all[setup.level] = own;
    }
    if (!FieldAssistant::main) {
        if (error) *error = {1, "the game scene has no board builder"};
        return nullptr;
    }
    if (!profile && ProfileAssistant::main) {
        Level::RunLevel(setup.level);
    } else {
        // A level file takes the place of a registered level; without the player's
        // profile in the scene there are no lives to check. Either way this is the
        // start Level::RunLevel makes once the description is chosen.
        LevelProfile::main = profile ? profile : Level::all[setup.level];
        FieldAssistant::main->StartLevel();
    }
    return game;
}

HeadlessGame::~HeadlessGame() {
    // The runtime is torn down in the body, while the game's other members are still alive.
    runtime_.reset();
}

void HeadlessGame::MakeCurrent() const {
    // Needed before the game's globals are read, so that they are this game's when more than one
    // is alive.
    runtime_->MakeCurrent();
}

// The booster is driven before the frame, so its queued input is there when the frame runs;
// AfterFrame then sees the finished frame.
void HeadlessGame::Step() {
    if (booster_) {
        MakeCurrent();
        DriveBooster();
    }
    runtime_->Step(kFrameSeconds);
    AfterFrame();
}

void HeadlessGame::StepFrames(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) Step();
}

// Passes up to `most` frames in which the board would do nothing and returns how many; 0 means the
// caller has to use Step. Calm or `stop` can end it earlier, and `stop` is not asked once calm is
// reached.
uint64_t HeadlessGame::SkipIdle(uint64_t most, const std::function<bool()>& stop) {
    MakeCurrent();
    SessionAssistant* s = Session();
    // Only a board that looks calm can stand still: the rest of the time is spent waiting
    // for no-one.
    if (booster_ || calm_.IsCalm() || !calm_.LooksCalm() || !s) return 0;
    // What AfterFrame would do between the frames must be nothing.
    if (s->wait || (s->reachedTheTarget && !BoardExists() && s->isWaitConfirmPost && s->isPlaying &&
                    Decided()))
        return 0;
    const uint64_t idle = runtime_->IdleFrames(kFrameSeconds, most);
    if (idle == 0) return 0;
    // The board stands still: the calm counter sees the same signals every frame.
    const CalmSignals signals = Signals();
    uint64_t done = 0;
    while (done < idle) {
        // Frames are skipped singly so that the end is exact: with 60 idle frames and calm reached
        // on the tenth, 10 is returned and the clock stands where ten steps would have left it.
        runtime_->SkipFrames(1, kFrameSeconds);
        ++done;
        calm_.Observe(signals, runtime_->deltaTime());
        if (calm_.IsCalm() || (stop && stop())) break;
    }
    return done;
}

// The shuffle test must come before sessionStarted_ and wasPlaying_ are updated: the first rise of
// isPlaying then starts the game, and only later ones count as shuffles. The dialogs are answered
// before the calm is observed, so the signals already hold what the answers changed.
void HeadlessGame::AfterFrame() {
    SessionAssistant* s = Session();
    if (!s) return;
    // A shuffle holds the board (isPlaying false) and gives it back.
    if (sessionStarted_ && s->isPlaying && !wasPlaying_ && !Decided() && !playEnd_) ++shuffles_;
    if (s->isPlaying && !sessionStarted_) {
        sessionStarted_ = true;
        playStart_ = runtime_->time();
    }
    wasPlaying_ = s->isPlaying;
    if (s->swapEvent != lastSwapEvent_) {
        // swapEvent counts both sides of a duel, so swaps seen outside the player's turn are set
        // apart. With 12 swaps in all and 5 of them here, movesUsed gives 7.
        if (!SessionHooks::duelPlayerTurn) opponentSwaps_ += s->swapEvent - lastSwapEvent_;
        lastSwapEvent_ = s->swapEvent;
    }
    // Frozen on the first decided frame, after the opponent's share is up to date; swaps counted
    // later no longer change the moves used.
    if (sessionStarted_ && !decidedMoves_ && Decided())
        decidedMoves_ = s->swapEvent - opponentSwaps_;
    if (sessionStarted_ && !playEnd_ && IsOver()) playEnd_ = runtime_->time();
    // Overwritten on each frame from the decision until the board goes, so what remains is the
    // last board there was, ready for FinalView.
    if (keepFinalBoard_ && BoardExists() && Decided()) lastBoard_ = Capture();

    // The player declines the extra-moves offer ...
    if (s->wait) s->Continue();
    // ... and takes a level gift when one is offered after a win.
    if (s->reachedTheTarget && !BoardExists() && s->isWaitConfirmPost && s->isPlaying && Decided())
        s->onDialogBonusYes();

    calm_.Observe(Signals(), runtime_->deltaTime());
}

CalmSignals HeadlessGame::Signals() const {
    MakeCurrent();
    CalmSignals out = SessionSignals();
    const SessionAssistant* s = Session();
    if (!s || !out.canIWait) return out;
    // Read straight from the chips, writing nothing: a forked trial then shares these
    // pages with its parent instead of copying them.
    for (const Chip* c : *Chip::woken)
        if (c->destroying && c->gameObject().activeInHierarchy()) ++out.destroying;
    return out;
}

// The limit is in game time, not real time. Calm is tested first, so a board that is already calm
// returns Calm without running a frame, even if the limit is zero or the game is over.
WaitResult HeadlessGame::RunUntilCalm(double maxSeconds) {
    MakeCurrent();
    const double until = runtime_->time() + maxSeconds;
    while (!calm_.IsCalm()) {
        if (IsOver()) return WaitResult::Over;
        if (runtime_->time() >= until) return WaitResult::Timeout;
        Step();
    }
    return WaitResult::Calm;
}

// Ends earlier than RunUntilCalm when the last frame looked calm and NothingPending finds nothing
// left to happen by itself. LooksCalm is asked first because it is a mere comparison, while
// NothingPending walks the chips and searches for moves.
WaitResult HeadlessGame::RunUntilSettled(double maxSeconds) {
    MakeCurrent();
    const double until = runtime_->time() + maxSeconds;
    while (!calm_.IsCalm() && !(calm_.LooksCalm() && NothingPending())) {
        if (IsOver()) return WaitResult::Over;
        if (runtime_->time() >= until) return WaitResult::Timeout;
        Step();
    }
    return WaitResult::Calm;
}

bool HeadlessGame::NothingPending() const {
    MakeCurrent();
    SessionAssistant* s = Session();
    if (booster_ || !s || !calm_.LooksCalm() || !s->QuietUntilPlayed()) return false;
    // A chip off its spot moves on the next frame, even when it lands in that same frame.
    for (const Chip* c : Chip::Active())
        if (!c->Rests()) return false;
    // An empty cell that could hold a chip may still be filled, so the board is not taken as
    // settled.
    if (!EmptyHoldableCells().empty()) return false;
    // One move is enough, hence the search for the first only. A board with no move is not settled
    // early and has to wait out the full calm time.
    return !s->FindMoves(/*firstOnly=*/true).empty();
}

bool HeadlessGame::HasCell(const Cell& cell) const {
    return BoardExists() && Slot::GetSlot(int2(cell.x, cell.y)) != nullptr;
}

// True means both cells held a chip and the request was passed on, not that the swap was made or
// matched anything. On false the calm count is left alone.
bool HeadlessGame::RequestSwap(const CellSwap& swap) {
    MakeCurrent();
    SessionAssistant* s = Session();
    const Slot* a = Slot::GetSlot(int2(swap.from.x, swap.from.y));
    const Slot* b = Slot::GetSlot(int2(swap.to.x, swap.to.y));
    if (!s || !a || !b || !a->chip() || !b->chip()) return false;
    s->SwapByPlayer(a->chip(), b->chip(), false, false);
    // Whatever the session made of it, the board has to prove calm again.
    calm_.Reset();
    return true;
}

bool HeadlessGame::Swapping() const {
    MakeCurrent();
    const SessionAssistant* s = Session();
    return s && s->swaping;
}

// While the session takes no swaps, the choice of move makes no difference, which is what
// Bot::Choose expects of `alike`. A move lacking a slot or a chip spoils this, because RequestSwap
// would turn it down but pass the others on.
bool HeadlessGame::MovesPlayAlike(const std::vector<Candidate>& moves) const {
    MakeCurrent();
    const SessionAssistant* s = Session();
    if (!s || s->TakesSwaps()) return false;
    for (const Candidate& m : moves) {
        const Slot* a = Slot::GetSlot(int2(m.cells.from.x, m.cells.from.y));
        const Slot* b = Slot::GetSlot(int2(m.cells.to.x, m.cells.to.y));
        if (!a || !b || !a->chip() || !b->chip()) return false;
    }
    return true;
}

// False until play has started. When a page is named it alone decides, so Field and Booster mean
// the game goes on. Without a page name the state decides: play stopped, outcome settled and board
// gone.
bool HeadlessGame::IsOver() const {
    MakeCurrent();
    const SessionAssistant* s = Session();
    if (!s || !sessionStarted_) return false;
    const std::string page = CurrentPage();
    if (!page.empty()) return IsResultPage(page);
    return !s->isPlaying && Decided() && !BoardExists();
}

// Reaching the target is not enough: the game must also be over, and the YouLose page overrules
// the flag.
bool HeadlessGame::Won() const {
    MakeCurrent();
    const SessionAssistant* s = Session();
    return s && s->reachedTheTarget && IsOver() && CurrentPage() != "YouLose";
}

// Either routine ending settles the outcome. The board may still stand at that point, which is why
// IsOver asks for more.
bool HeadlessGame::Decided() const {
    MakeCurrent();
    const SessionAssistant* s = Session();
    return s && (s->targetRoutineIsOver || s->limitationRoutineIsOver);
}

int HeadlessGame::movesUsed() const {
    MakeCurrent();
    if (decidedMoves_) return *decidedMoves_;
    const SessionAssistant* s = Session();
    return s ? s->swapEvent - opponentSwaps_ : 0;
}

int HeadlessGame::score() const {
    MakeCurrent();
    const SessionAssistant* s = Session();
    return s ? s->score : 0;
}

int HeadlessGame::stars() const {
    MakeCurrent();
    // A finished game that was not won has no stars, whatever its score; a running one shows what
    // it has reached so far.
    if (IsOver() && !Won()) return 0;
    return SessionStars();
}

int SessionStars() {
    const SessionAssistant* s = Session();
    const LevelProfile* level = LevelProfile::main.get();
    if (!s) return 0;
    // The score bar raises `stars` as it shows the score; without it on screen the
    // thresholds say the same.
    int byScore = 0;
    if (level) {
        if (s->score >= level->firstStarScore) byScore = 1;
        if (s->score >= level->secondStarScore) byScore = 2;
        if (s->score >= level->thirdStarScore) byScore = 3;
    }
    // The larger count wins, so a bar that lags behind the score does not hide a star. With
    // thresholds 100, 200 and 300, a score of 250 and `stars` still at 1, the result is 2.
    return std::max(s->stars, byScore);
}

uint64_t HeadlessGame::frame() const {
    return runtime_->frameCount();
}
double HeadlessGame::gameTime() const {
    return runtime_->time();
}

// Runs from the first frame of play to the first frame that counted as over, or to now while there
// is none; time spent before play is left out.
double HeadlessGame::playSeconds() const {
    if (!sessionStarted_) return 0;
    return (playEnd_ ? *playEnd_ : runtime_->time()) - playStart_;
}

BoardView HeadlessGame::Capture() const {
    MakeCurrent();
    // A level read from a file has no number in the table, so its view carries 0.
    return CaptureBoard(*runtime_, setup_.levelFile.empty() ? setup_.level : 0, stars());
}

// The runtime passed in gives only frame and time; the rest comes from the globals, so the caller
// must have made that runtime current, as Capture does.
BoardView CaptureBoard(const engine::Runtime& runtime, int levelNumber, int stars) {
    BoardView v;
    v.level = levelNumber;
    v.frame = runtime.frameCount();
    v.gameTime = runtime.time();
    const LevelProfile* level = LevelProfile::main.get();
    const FieldAssistant* fa = FieldAssistant::main.get();
    // The built field knows the size best; the level's description stands in while there is none.
    // With neither, the view keeps its default size.
    if (fa && fa->field) {
        v.width = fa->field->width;
        v.height = fa->field->height;
    } else if (level) {
        v.width = level->width;
        v.height = level->height;
    }
    // Cells lie row by row at y * width + x: with a width of 9, cell (4,2) is element 22. Each
    // gets its coordinates here, so places without a slot are still listed.
    v.cells.resize(static_cast<size_t>(v.width) * v.height);
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            CellView& c = v.cells[static_cast<size_t>(y) * v.width + x];
            c.x = x;
            c.y = y;
        }
    if (BoardExists())
        for (const auto& entry : Slot::all) {
            const Slot* slot = entry.second.get();
            if (!slot) continue;
            const int x = slot->coord.x, y = slot->coord.y;
            // A slot outside the grid would land in another row or past the end: with a width of
            // 9, (9,0) would overwrite (0,1).
            if (x < 0 || y < 0 || x >= v.width || y >= v.height) continue;
            CellView& c = v.cells[static_cast<size_t>(y) * v.width + x];
            c.slot = true;
            if (const Chip* chip = slot->chip()) {
                const ChipKind kind = KindOf(chip);
                c.chip = ChipKindName(kind);
                c.colorId = chip->id;
                const SessionAssistant* s = Session();
                const auto* info = s ? s->FindChipInfo(kind) : nullptr;
                // The session's table says whether the kind is coloured; the chip is asked only
                // without a session or an entry.
                c.chipColored = info ? info->color : chip->IsColored();
            }
            if (const IBlock* b = slot->block.get()) {
                c.block = BlockType(b);
                c.blockLevel = b->level;
            }
            if (const Jelly* j = slot->jelly.get()) c.jelly = j->level;
            c.jam = Jam::GetType(slot);
            c.generator = slot->generator;
            if (const SlotGravity* g = slot->slotGravity.get())
                c.gravity = SideName(g->gravityDirection);
            c.sugarDrop = slot->sugarDropSlot;
            c.teleport = static_cast<bool>(slot->slotTeleport);
            for (const Side side : Utils::straightSides)
                if (slot->wallMask[SideIndex(side)]) c.walls.push_back(SideName(side));
        }
    if (const SessionAssistant* s = Session()) {
        SessionView& o = v.session;
        o.exists = true;
        o.score = s->score;
        o.movesCount = s->movesCount;
        o.timeLeft = s->timeLeft;
        o.eventCount = s->eventCount;
        o.swapEvent = s->swapEvent;
        o.matchCount = s->matchCount;
        o.lastMovementId = s->lastMovementId;
        o.stars = stars;
        o.isPlaying = s->isPlaying;
        o.reachedTheTarget = s->reachedTheTarget;
        o.targetRoutineIsOver = s->targetRoutineIsOver;
        o.limitationRoutineIsOver = s->limitationRoutineIsOver;
        o.outOfLimit = s->outOfLimit;
        o.wait = s->wait;
    }
    v.session.page = CurrentPage();
    if (level) {
        v.session.target = FieldTargetName(level->target);
        v.session.limitation = LimitationName(level->limitation);
        // What the goal display shows, so a designer reads the same numbers.
        const LevelPageState shown = LevelPageLink::Current();
        GoalView& g = v.session.goal;
        g.kind = shown.goal;
        g.left = shown.goalLeft;
        g.total = shown.goalTotal;
        g.duelMine = shown.duelMine;
        g.duelRival = shown.duelRival;
        if (const SessionAssistant* s = Session()) {
            g.dropsDown = s->targetSugarDropsCount;
            // A count that has gone below zero reads as nothing left: -2 is shown as 0.
            for (int id = 0; id < 6; ++id)
                g.colorsLeft[id] = std::max(0, s->countOfEachTargetCount[id]);
        }
    }
    return v;
}

// Score, stars and page are those of now, while size, cells and goal come from the last board
// kept. If the board still stands, or none was kept, this equals Capture.
BoardView HeadlessGame::FinalView() const {
    BoardView v = Capture();
    if (!BoardExists() && lastBoard_) {
        v.width = lastBoard_->width;
        v.height = lastBoard_->height;
        v.cells = lastBoard_->cells;
        v.session.goal = lastBoard_->session.goal;
    }
    return v;
}

}  // namespace sim
