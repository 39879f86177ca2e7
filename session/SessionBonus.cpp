// After a win: what is left of the limit turns into special chips that go off for
// extra points.
#include <algorithm>
#include <cmath>

#include "board/Chip.h"
#include "board/FieldAssistant.h"
#include "board/Jam.h"
#include "board/Utils.h"
#include "session/SessionAssistant.h"

using engine::Seconds;

namespace {

constexpr int kMostBonusChips = 45;
constexpr int kChipsPerBatch = 15;
constexpr float kSecondsPerChip = 3;

// Splits the draw: 0 to 2 gives a simple bomb, 3 to 5 a vertical line, 6 to 8 a horizontal one,
// and what is left a cross, the rarest kind.
ChipKind BonusKind(int r) {
    if (r <= 2) return ChipKind::SimpleBomb;
    if (r <= 5) return ChipKind::VLineBomb;
    if (r <= 8) return ChipKind::HLineBomb;
    return ChipKind::CrossBomb;
}

}  // namespace

// Places the special chips in batches and sets each batch off before the next is laid. With 20
// moves left that is a batch of 15, then one of 5. The counters run down as the chips appear.
engine::Routine SessionAssistant::BurnLastMovesToPowerups() {
    isBurnLastMovesToPowerups = true;
    const LevelProfile* level = LevelProfile::main.get();
    int newBombs = 0;
    // Time is rounded up, so a part of three seconds still earns a chip: 10 seconds left give 4.
    if (level && level->limitation == Limitation::Time)
        newBombs = static_cast<int>(std::ceil(timeLeft / kSecondsPerChip));
    else if (level && level->limitation == Limitation::Moves)
        newBombs = movesCount;
    newBombs = std::min(newBombs, kMostBonusChips);

    while (newBombs > 0) {
        int count = std::min(newBombs, kChipsPerBatch);
        while (count > 0) {
            --newBombs;
            --count;
            // Both counters fall whichever limit the level has; the zeroing at the end clears what
            // this leaves, such as the 15 moves over the cap when 60 were left.
            --movesCount;
            timeLeft = std::max(timeLeft - kSecondsPerChip, 0.0f);
            const int r = engine::Random::Range(0, 10);
            if (FieldAssistant* field = FieldAssistant::main.get()) field->AddPowerup(BonusKind(r));
            co_await Seconds(0.1f);
        }
        timeLeft = 0;
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.2f);
        co_await CollapseAllPowerups();
    }
    // Also reached with nothing left to convert, so special chips already on the board still go
    // off.
    co_await CollapseAllPowerups();
    movesCount = 0;
    timeLeft = 0;
}

// Sets off one random special chip at a time and searches the board again after each wait, because
// an explosion can remove or set off others and the raw pointers would be out of date.
engine::Routine SessionAssistant::CollapseAllPowerups() {
    co_await Utils::WaitFor([this] { return CanIWait(); }, 0.2f);
    for (;;) {
        std::vector<Chip*> specials = FindPowerups();
        if (specials.empty()) {
            co_await Utils::WaitFor([this] { return CanIWait(); }, 0.2f);
            co_return;
        }
        // Chips already going off are not hit twice. If no others remain, this round just waits
        // for them to disappear.
        std::erase_if(specials, [](const Chip* c) { return c->destroying; });
        if (!specials.empty()) {
            ++eventCount;
            Chip* chosen = Utils::GetRandom(specials);
            chosen->jamType = Jam::GetType(chosen->slot.get());
            chosen->DestroyChip();
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.2f);
    }
}
