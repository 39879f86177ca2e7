/*
 * Fills an empty slot with a chip, at most one per `delay` seconds. Awake ties the component to
 * its slot; Update then chooses between a drop, a stone and an ordinary chip and has
 * FieldAssistant make it. Drops are taken from the session's creatingSugarDropsCount, which the
 * three drop targets share, and are held back by a cap on live drops and by the pace rule. With a
 * chip or a block in the slot, or while gravity is blocked, it sleeps.
 */
#include "board/SlotGenerator.h"

#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "board/SessionLink.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/Utils.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

void SlotGenerator::Awake() {
    slot = gameObject().GetComponent<Slot>();
    if (Slot* s = slot.get()) s->generator = true;
}

int SlotGenerator::MaxOfSugarLive(int n, int current) {
    // The first match wins, so the thresholds must stay in falling order: 20 drops miss 25 and
    // pass 12, giving 3. A negative target leaves `current` as it was.
    if (n >= 100) return 10;
    if (n >= 50) return 8;
    if (n >= 35) return 6;
    if (n >= 25) return 4;
    if (n >= 12) return 3;
    if (n >= 5) return 2;
    if (n >= 0) return 1;
    return current;
}

namespace {

template <class Drop>
bool WantsDrop(const SessionLink& session, const LevelProfile& level, int maxLive) {
    if (session.creatingSugarDropsCount <= 0) return false;
    if (Drop::live_count < maxLive) return true;
    const float target = static_cast<float>(level.targetSugarDropsCount);
    // At the cap a drop waits for the resource to fall to the pace: with 10 of 20 drops still to
    // make that is 0.4 + 0.6 * 0.5 = 0.7, and it sinks towards 0.4 as they run out.
    const float pace = 0.4f + 0.6f * (target > 0 ? session.creatingSugarDropsCount / target : 0.0f);
    return session.GetResource() <= pace;
}

}  // namespace

void SlotGenerator::Update() {
    Slot* s = slot.get();
    SessionLink* session = SessionLink::main;
    FieldAssistant* field = FieldAssistant::main.get();
    LevelProfile* level = LevelProfile::main.get();
    if (!s || !session || !session->IsRunning() || !field || !level) return;
    if (s->chip() || s->block || !Chip::gravityBlockers->empty()) {
        Sleep();  // until the board changes
        return;
    }
    const float now = static_cast<float>(engine::Time::time());
    if (now < lastTime + delay) return;

    lastTime = now;
    const Side gravity = s->slotGravity ? s->slotGravity->gravityDirection : Side::Bottom;
    // The chip starts 0.4 units upstream of the slot: with gravity Bottom the mirror is Top, so
    // the shift is (0, 0.4).
    const int2 offset = Utils::SideOffset(Utils::MirrorSide(gravity));
    const engine::Vec3 position =
        s->gameObject().position() + engine::Vec3(offset.x * 0.4f, offset.y * 0.4f, 0);

    maxOfSugarLive = MaxOfSugarLive(level->targetSugarDropsCount, maxOfSugarLive);

    switch (level->target) {
        case FieldTarget::SugarDrop:
            if (WantsDrop<SugarChip>(*session, *level, maxOfSugarLive)) {
                --session->creatingSugarDropsCount;
                field->GetSugarChip(s->coord, position);
                return;
            }
            break;
        case FieldTarget::HoneyDrop:
            if (WantsDrop<HoneyChip>(*session, *level, maxOfSugarLive)) {
                --session->creatingSugarDropsCount;
                field->GetHoneyChip(s->coord, position);
                return;
            }
            break;
        case FieldTarget::LuckyDrop:
            if (WantsDrop<LuckyChip>(*session, *level, maxOfSugarLive)) {
                --session->creatingSugarDropsCount;
                field->GetLuckyChip(s->coord, position);
                return;
            }
            break;
        default:
            break;
    }
    // A draw only where it chooses: no stones, or stones only, need none.
    const float stones = level->stonePortion;
    if (stones >= 1 || (stones > 0 && engine::Random::value() <= stones))
        field->GetNewStone(s->coord, position);
    else
        field->GetNewSimpleChip(s->coord, position);
}
