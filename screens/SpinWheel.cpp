/*
 * Runs one paid spin as a routine: pay, speed up, turn until stopped, draw a sector, slow down
 * onto it and grant its items. The paid_ and granted_ flags mark the stretch in which a reward is
 * owed, and turning() reports it. If the page is disabled in that stretch, OnDisable stops the
 * routine and finishes the spin itself, drawing a sector only if the routine had not. Static
 * helpers hold the rules for payment, weights and reward entries, apart from any wheel.
 */
#include "screens/SpinWheel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "profile/Clock.h"
#include "profile/ItemCounter.h"
#include "profile/ProfileAssistant.h"
#include "screens/DinaLabel.h"
#include "screens/MosaicStoreAssistant.h"
#include "services/AudioAssistant.h"
#include "services/Pages.h"

namespace {

constexpr const char* kShow = "SWButtonShow";
constexpr const char* kHide = "SWButtonHide";

// Never overshoots and returns the target itself once within reach, so callers may compare the
// result with ==. From 10 towards 12, a step of 5 gives exactly 12.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

UserProfile* Profile() {
    ProfileAssistant* p = ProfileAssistant::main.get();
    return p && p->local_profile ? p->local_profile.get() : nullptr;
}

// Only one wheel page exists; it says whether it turns.
engine::PerGame<engine::Handle<SpinWheel>> theWheel;

}  // namespace

engine::PerGame<int> SpinWheel::shownSpinCost{30};
engine::PerGame<std::string> SpinWheel::lastReward;

// The first payment that fits wins. Without a free spin or item, 30 coins at a cost of 30 pay with
// coins, while 29 lead to the store.
SpinWheel::Payment SpinWheel::PaymentFor(bool freeSpinDue, int spinItems, int coins, int cost) {
    if (freeSpinDue) return Payment::FreeSpin;
    if (spinItems >= 1) return Payment::SpinItem;
    if (coins < cost) return Payment::Store;
    return Payment::Coins;
}

int SpinWheel::TotalWeight(const std::vector<SpinWheelReward>& sectors) {
    int total = 0;
    // Negative weights count as 0 here and in PickSector, so the total and the running sum agree.
    for (const SpinWheelReward& s : sectors) total += std::max(0, s.probability);
    return total;
}

// With weights 10, 0 and 30, draws 0 to 9 give sector 0 and 10 to 39 give sector 2; the sum stays
// at 10 over sector 1, which is not above a draw of 10.
int SpinWheel::PickSector(const std::vector<SpinWheelReward>& sectors, int r) {
    int sum = 0;
    for (size_t i = 0; i < sectors.size(); ++i) {
        sum += std::max(0, sectors[i].probability);
        if (sum > r) return static_cast<int>(i);
    }
    // Reached only when r is not below the total, or when the list is empty.
    return sectors.empty() ? 0 : static_cast<int>(sectors.size()) - 1;
}

// The whole text after the first colon must be a non-negative number that fits an int: "seed:",
// ":5", "seed:5x" and "seed:-5" all fail. On failure key and amount stay untouched.
bool SpinWheel::ParseEntry(const std::string& entry, std::string& key, int& amount) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const char* first = entry.data() + colon + 1;
    const char* last = entry.data() + entry.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last || value < 0) return false;
    key = entry.substr(0, colon);
    amount = value;
    return true;
}

std::string SpinWheel::RewardText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& entry : items) {
        std::string key;
        int amount = 0;
        if (!ParseEntry(entry, key, amount)) continue;
        std::string line = MosaicStoreAssistant::NameOf(key);
        // Amounts of 0 and 1 show the name alone.
        if (amount >= 2) line += " + " + std::to_string(amount);
        text += (text.empty() ? "" : ", ") + line;
    }
    return text;
}

bool SpinWheel::AnyTurning() {
    if (!engine::Runtime::HasCurrent()) return false;
    const SpinWheel* wheel = theWheel->get();
    return wheel && wheel->turning();
}

engine::Animation* SpinWheel::Anim(const engine::Handle<engine::UIButton>& button) {
    return button ? button->gameObject().GetComponent<engine::Animation>() : nullptr;
}

void SpinWheel::Awake() {
    *theWheel = engine::Handle<SpinWheel>(this);
    // Seeded from the calendar: a script's run starts at the same moment every time.
    random_.Seed(static_cast<uint64_t>(Clock::Current().UtcNow().Ticks()));
    shownSpinCost = spinCost;
    DinaLabelSources::spinCost = [] {
        // Reads the per-game value rather than this wheel, so the label source does not depend on
        // the component staying alive.
        return std::optional<std::string>(std::to_string(*shownSpinCost));
    };
    DinaLabelSources::lastReward = [] { return std::optional<std::string>(*lastReward); };
}

void SpinWheel::OnDestroy() {
    // Cleared only if it still names this wheel, so a newer one that has registered is kept.
    if (theWheel->get() == this) *theWheel = {};
}

void SpinWheel::OnEnable() {
    const auto& sectors = ProjectParameters::Values().spinWheelRewards;
    for (size_t i = 0; i < icons.size() && i < sectors.size(); ++i)
        if (icons[i]) icons[i]->sprite = sectors[i].icon;
    routine_.Stop();
    paid_ = granted_ = targetChosen_ = stop_ = false;
    SetWheelAngle(kSectorDegrees * random_.Range(0, kSectors));
    if (spinButton) {
        spinButton->gameObject().SetActive(true);
        spinButton->gameObject().localScale = {1, 1, 1};
    }
    if (stopButton) {
        stopButton->gameObject().localScale = {1, 1, 1};
        stopButton->gameObject().SetActive(false);
    }
    if (locker) locker->SetActive(false);
    UpdateCounters();
    ShowCounter();
}

void SpinWheel::OnDisable() {
    // The page went away while a paid spin was under way: the player still gets it.
    if (turning()) {
        routine_.Stop();
        // A sector already drawn while slowing down is kept; otherwise it is drawn now, since the
        // spin is paid.
        if (!targetChosen_) ChooseTarget();
        SetWheelAngle(target_angle);
        // Passing false keeps the reward page from opening over the page that replaced this one.
        Grant(false);
        if (ProfileAssistant* p = ProfileAssistant::main.get()) p->WriteProfile();
    }
}

void SpinWheel::Update() {
    if (!cursor || cursorClipName.empty()) return;
    // The pointer ticks once for every sector passing under it.
    const float length = cursor->ClipLength(cursorClipName);
    // Position within the sector, from 0 up to 1: at 60 degrees it is 15 / 45, so the clip is
    // sampled at two thirds. The wheel turns towards smaller angles, so the inverted share plays
    // the clip forwards.
    const float within = std::fmod(WheelAngle(), kSectorDegrees) / kSectorDegrees;
    cursor->Sample(cursorClipName, (1 - within) * length);
}

float SpinWheel::WheelAngle() const {
    if (!wheel) return 0;
    const float a = std::fmod(wheel->localRotation, 360.0f);
    // fmod keeps the sign of its input: -90 becomes 270.
    return a < 0 ? a + 360 : a;
}

void SpinWheel::SetWheelAngle(float degrees) {
    if (wheel) wheel->localRotation = degrees;
}

void SpinWheel::UpdateCounters() {
    if (freeCounter) freeCounter->SetActive(false);
    if (spincost) spincost->SetActive(false);
    if (spinButton) spinButton->gameObject().SetActive(true);
}

void SpinWheel::ShowCounter() {
    const ProfileAssistant* p = ProfileAssistant::main.get();
    const bool due = p && p->IsFreeSpinDue();
    if (due && freeCounter) freeCounter->SetActive(true);
    if (!due && spincost) spincost->SetActive(true);
}

void SpinWheel::Spin() {
    // Also covers the time before paid_ is set and after the grant, so a second press cannot
    // charge twice.
    if (routine_.IsRunning() || turning()) return;
    routine_ = StartRoutine(SpinRoutine());
}

// Returns true only when the spin has been paid for; a missing profile or a trip to the store
// returns false and takes nothing.
bool SpinWheel::Pay() {
    ProfileAssistant* assistant = ProfileAssistant::main.get();
    UserProfile* profile = Profile();
    if (!assistant || !profile) return false;
    switch (
        PaymentFor(assistant->IsFreeSpinDue(), (*profile)["spin"], (*profile)["seed"], spinCost)) {
        case Payment::FreeSpin:
            assistant->TakeFreeSpin();
            return true;
        case Payment::SpinItem:
            --(*profile)["spin"];
            break;
        case Payment::Coins:
            (*profile)["seed"] -= spinCost;
            break;
        case Payment::Store:
            Pages::Show("Store");
            return false;
    }
    ItemCounter::RefreshAll();
    return true;
}

void SpinWheel::ChooseTarget() {
    const auto& sectors = ProjectParameters::Values().spinWheelRewards;
    const int total = TotalWeight(sectors);
    if (total <= 0) engine::Log::Warning("Rewards", "SpinWheel", "no sector has a weight");
    target = total > 0 ? PickSector(sectors, random_.Range(0, total)) : 0;
    // Two turns below the sector's own angle: sector 3 gives 135 - 720 = -585, which looks like
    // 135. The wheel therefore keeps its direction and makes more than one further turn before it
    // settles.
    target_angle = target * kSectorDegrees - 720;
    // An offset for the first stopping point. As angles fall, +12.5 halts short of the target and
    // -32.5 runs past it; for sector 0 that means -707.5 or -752.5.
    intrigue = random_.Value() > 0.5f ? 12.5f : -32.5f;
    // Folded into [0, 360), so the remaining distance does not grow with the turns already made.
    current_angle = WheelAngle();
    // Tells OnDisable to keep this draw.
    targetChosen_ = true;
}

engine::Routine SpinWheel::SpinRoutine() {
    // 1. Pay.
    if (!Pay()) co_return;
    // From here until Grant the reward is owed; no wait separates this from the payment.
    paid_ = true;
    // 2. Hide the spin button.
    if (ProfileAssistant* p = ProfileAssistant::main.get()) p->SaveUserInventory();
    UpdateCounters();
    if (locker) locker->SetActive(true);
    if (engine::Animation* anim = Anim(spinButton)) {
        anim->Play(kHide);
        co_await engine::While([anim] { return anim->IsPlaying(kHide); });
    }
    if (spinButton) spinButton->gameObject().SetActive(false);
    speed = 0;
    // 3. Spin up; the stop button comes at full speed.
    for (;;) {
        const float dt = engine::Time::deltaTime();
        // Gains 90 degrees per second each second, so a maxSpeed of 280 takes about 3.1 s.
        speed = MoveTowards(speed, static_cast<float>(maxSpeed), 90 * dt);
        SetWheelAngle(wheel ? wheel->localRotation - speed * dt : 0);
        if (speed >= maxSpeed) break;
        co_await engine::NextFrame();
    }
    stop_ = false;
    if (stopButton) {
        stopButton->gameObject().SetActive(true);
        if (engine::Animation* anim = Anim(stopButton)) anim->Play(kShow);
        const engine::Handle<SpinWheel> self(this);
        // Removes handlers already on the button, so they do not pile up from spin to spin.
        stopButton->onClick.Clear();
        stopButton->onClick.Add([self] {
            if (self) self->stop_ = true;
        });
    } else {
        // Without a stop button the wheel goes straight on to slowing down.
        stop_ = true;
    }
    // 4. Full speed until stopped.
    while (!stop_) {
        co_await engine::NextFrame();
        SetWheelAngle(wheel ? wheel->localRotation - speed * engine::Time::deltaTime() : 0);
    }
    // 5. Stopped: the sector is drawn now.
    if (stopButton) {
        stopButton->onClick.Clear();
        if (engine::Animation* anim = Anim(stopButton)) anim->Play(kHide);
        stopButton->gameObject().SetActive(false);
    }
    ChooseTarget();
    // 6. Slow down past the sector (or short of it), then creep onto it.
    for (;;) {
        co_await engine::NextFrame();
        const float dt = engine::Time::deltaTime();
        const float aim = target_angle + intrigue;
        // The wanted speed shrinks with the distance left: 300 degrees away it is 300 / 3 + 2 =
        // 102, and far away it is capped at 200. The 2 keeps the wheel creeping instead of
        // stalling near the aim. The last argument limits the change per frame, so braking is
        // harder at high speed.
        speed = MoveTowards(speed, std::min(200.0f, std::fabs(current_angle - aim) / 3 + 2),
                            2 * dt * (std::fabs(speed) + 5));
        current_angle = MoveTowards(current_angle, aim, 2 * speed * dt);
        SetWheelAngle(current_angle);
        // Reaching the offset point drops the offset, and the next frames aim at the sector
        // itself. Both equality tests work because MoveTowards lands exactly on its target.
        if (current_angle == aim) intrigue = 0;
        if (intrigue == 0 && current_angle == target_angle) break;
    }
    // 7. Pay out.
    Grant(true);
}

void SpinWheel::Grant(bool showPage) {
    // Set before anything else, so if opening the reward page disables the wheel, OnDisable sees
    // no spin under way and does not pay again.
    granted_ = true;
    if (stopButton) stopButton->gameObject().SetActive(false);
    if (locker) locker->SetActive(false);
    const auto& sectors = ProjectParameters::Values().spinWheelRewards;
    if (target < 0 || target >= static_cast<int>(sectors.size())) return;
    const SpinWheelReward& sector = sectors[target];
    if (rewardIcon) rewardIcon->sprite = sector.icon;
    if (UserProfile* profile = Profile())
        for (const std::string& entry : sector.items) {
            std::string key;
            int amount = 0;
            // A malformed entry is logged and skipped; the sector's other entries are still paid.
            if (ParseEntry(entry, key, amount))
                (*profile)[key] += amount;
            else
                engine::Log::Warning("Rewards", "SpinWheel",
                                     "a sector entry is not key:amount: " + entry);
        }
    lastReward = RewardText(sector.items);
    if (ProfileAssistant* p = ProfileAssistant::main.get()) p->SaveUserInventory();
    UpdateCounters();
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Tada");
    if (showPage) Pages::Show("SpinWheelReward");
    ShowCounter();
}
