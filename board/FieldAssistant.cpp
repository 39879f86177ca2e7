/*
 * Builds the board from the chosen level, and afterwards makes chips and passes damage to cells.
 * StartLevel prepares the session, runs CreateField and then begins the level. CreateField spreads
 * its work over many frames: cells first, then walls, border pieces, shading and start boosters,
 * since the later stages look up slots made earlier. Slots are found by coordinate, and the chip
 * factories end in MakeChip, which puts the new chip into its slot. One build is current at a
 * time, which buildGeneration_ and the folder object decide.
 */
#include "board/FieldAssistant.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/ChipTables.h"
#include "board/ContentAssistant.h"
#include "board/GameCamera.h"
#include "board/IBlock.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/SessionLink.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "board/Utils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "profile/Common.h"
#include "services/ProjectParameters.h"

using engine::NextFrame;
using engine::Vec3;

engine::PerGamePtr<engine::Handle<FieldAssistant>> FieldAssistant::main;

namespace {

ContentAssistant* Content() {
    return ContentAssistant::main.get();
}

std::string Coord(int2 c) {
    return std::to_string(c.x) + "x" + std::to_string(c.y);
}

}  // namespace

// Centres the board on the origin. With a width of 9 and a slot_offset of o, column 0 lies at -4o,
// column 4 at 0 and column 8 at 4o. Without a field the size counts as 1x1, so cell (0, 0) is at
// the origin.
Vec3 FieldAssistant::SlotPosition(int2 coord) const {
    const float o = ProjectParameters::Values().slot_offset;
    const int w = field ? field->width : 1, h = field ? field->height : 1;
    const Vec3 dims = Vec3(static_cast<float>(w - 1), static_cast<float>(h - 1), 0) * o;
    return Vec3(static_cast<float>(coord.x), static_cast<float>(coord.y), 0) * o - dims / 2;
}

// --- level start

void FieldAssistant::StartLevel() {
    StartRoutine(StartLevelRoutine());
}

engine::Routine FieldAssistant::StartLevelRoutine() {
    if (SessionLink* session = SessionLink::main) co_await session->PrepareLevel();
    co_await CreateField();
    // CreateField also returns normally when no level is chosen, so the level is checked here
    // before play begins.
    if (SessionLink* session = SessionLink::main; session && LevelProfile::main)
        session->BeginLevel();
    if (GameCamera* camera = GameCamera::main.get()) camera->gameObject().SetPosition({0, 20, -10});
}

// --- board building

engine::Routine FieldAssistant::CreateField() {
    // A newer build, or the board's removal, ends this one at its next frame.
    const int generation = ++buildGeneration_;
    engine::Handle<engine::GameObject> folderHandle;
    // Must be asked after each wait, before the board is touched again. If a newer build has
    // started, building_ belongs to that one and is left alone; if just the folder is gone, this
    // build is still the current one and clears the flag itself.
    auto stale = [&] {
        const bool over = generation != buildGeneration_ || !folderHandle;
        if (over && generation == buildGeneration_) building_ = false;
        return over;
    };
    building_ = true;
    RemoveField();
    const std::shared_ptr<LevelProfile> level = LevelProfile::main;
    if (!level) {
        engine::Log::Error("Board", "FieldAssistant", "no level is chosen");
        building_ = false;
        co_return;
    }
    field = std::make_unique<Field>(*level->GetClone());
    // Random simple chips made later are coloured through the session's copy of the mask, so they
    // get the same mapping as the first chips.
    if (SessionLink* session = SessionLink::main) session->colorMask = field->colorMask;
    // This build's own copies: a newer build replaces `field`.
    const std::vector<std::pair<int2, SlotSettings>> cells = field->slots;
    const std::vector<int2> wallsVertical = field->wall_vertical;
    const std::vector<int2> wallsHorizontal = field->wall_horizontal;

    engine::GameObject* folder = runtime().CreateObject("Slots");
    folderHandle = folder->handle();
    // The folder and the emptied slot table must be in place before the first cell, because
    // BuildCell parents to the one and registers in the other.
    Slot::folder = folderHandle;
    Slot::all->Clear();

    for (const auto& entry : cells) {
        // One cell is built per frame, so a board of 81 cells takes 81 frames and other code runs
        // while it is half built.
        co_await NextFrame();
        if (stale()) co_return;
        BuildCell(entry.second);
    }

    // Runs once when the cells are registered and before the steps below ask slots for their
    // neighbours.
    Slot::Initialize();

    for (int2 c : wallsVertical) {
        co_await NextFrame();
        if (stale()) co_return;
        if (Slot* s = Slot::GetSlot(c)) {
            // The neighbour is fetched before SetWall, so the lookup cannot depend on the new
            // wall. Both slots are then told, each from its own side; where there is no neighbour,
            // one side is enough.
            Slot* n = s->Near(Side::Left);
            s->SetWall(Side::Left);
            if (n) n->SetWall(Side::Right);
        }
    }
    for (int2 c : wallsHorizontal) {
        co_await NextFrame();
        if (stale()) co_return;
        if (Slot* s = Slot::GetSlot(c)) {
            Slot* n = s->Near(Side::Bottom);
            s->SetWall(Side::Bottom);
            if (n) n->SetWall(Side::Top);
        }
    }

    std::unordered_set<Pair<int2>> drawn;
    std::vector<engine::Handle<Slot>> slots;
    // Handles are kept because the loop waits between pieces and a slot may be destroyed
    // meanwhile.
    for (Slot* s : Slot::all->Values()) slots.emplace_back(s);
    for (const engine::Handle<Slot>& handle : slots) {
        for (Side d : Utils::straightSides) {
            Slot* s = handle.get();
            if (!s || s->Near(d)) continue;
            const Pair<int2> border(s->coord, s->coord + d);
            if (drawn.count(border)) continue;
            co_await NextFrame();
            if (stale()) co_return;
            s = handle.get();
            if (!s) break;
            bool hasWall = false;
            // A wall on any side of the slot counts, not just one on side d. With isWallBorder
            // off, a slot with a single inner wall can therefore get pieces on its sides that have
            // no neighbour, while a slot without walls gets none.
            for (Side w : Utils::straightSides) hasWall = hasWall || s->wallMask[SideIndex(w)];
            if (!(Common::isWallBorder || hasWall)) continue;
            ContentAssistant* content = Content();
            engine::GameObject* wall = content ? content->GetItem("Wall") : nullptr;
            if (!wall) continue;
            wall->SetParent(&s->gameObject());
            const int2 off = Utils::SideOffset(d);
            wall->localPosition = Vec3(off.x * 0.353f, off.y * 0.353f, 0);
            wall->name = std::string("Wall_") + Utils::SideName(d);
            // The template's own angle serves the left and right borders; top and bottom need a
            // quarter turn.
            if (d == Side::Top || d == Side::Bottom) wall->localRotation = 90;
            drawn.insert(border);
        }
    }

    SlotGravity::Reshading();
    co_await NextFrame();
    if (stale()) co_return;
    // Called when cells, walls and shading are done, so it finds a complete board; building_ stays
    // set until it returns.
    if (placeStartBoosters) placeStartBoosters(Slot::folder.get());
    building_ = false;
}

// Fills one cell in a fixed order: slot, teleport and gravity, exit, block, jelly, jam and finally
// the chip. An exit, block, jelly or chip whose template is not registered is skipped, but without
// the slot template the whole cell stays out.
void FieldAssistant::BuildCell(const SlotSettings& s) {
    ContentAssistant* content = Content();
    if (!content) return;
    const LevelProfile* level = LevelProfile::main.get();
    const FieldTarget target = level ? level->target : FieldTarget::None;
    const int2 c = s.position;

    engine::GameObject* o = content->GetItem("SlotEmpty", SlotPosition(c));
    if (!o) return;
    o->name = "Slot_" + std::to_string(c.x) + "x" + std::to_string(c.y);
    o->SetParent(Slot::folder.get(), true);
    Slot* slot = o->GetComponent<Slot>();
    if (!slot) return;
    slot->coord = c;
    Slot::all->Add(c, slot);

    if (s.generator) o->AddComponent<SlotGenerator>();
    if (SlotTeleport* tp = o->GetComponent<SlotTeleport>()) {
        // The slot template may bring a teleport with it. A cell without a target gives the
        // component up, and the slot's handle is cleared so that the slot no longer refers to it.
        if (!(s.teleport == int2::Null)) {
            tp->target_postion = s.teleport;
        } else {
            tp->SetEnabled(false);
            tp->Destroy();
            slot->slotTeleport.reset();
        }
    }
    if (SlotGravity* g = slot->slotGravity.get()) g->gravityDirection = s.gravity;

    const bool dropGoal = target == FieldTarget::SugarDrop || target == FieldTarget::HoneyDrop ||
                          target == FieldTarget::LuckyDrop;
    // One tag marks the exits for all three drop goals. The flag set here is what DropChip::Update
    // tests, and it is set even if no exit object can be made.
    if (dropGoal && std::find(s.tags.begin(), s.tags.end(), "SugarDrop") != s.tags.end()) {
        slot->sugarDropSlot = true;
        if (engine::GameObject* exit = content->GetItem("SugarDrop", o->position())) {
            exit->name = "SugarDrop";
            exit->SetParent(o);
            exit->localPosition = Vec3::zero();
            exit->localRotation = Utils::SideToAngle(s.gravity) + 90;
        }
    }

    if (!s.block_type.empty()) {
        if (engine::GameObject* b = content->GetItem(s.block_type)) {
            b->SetParent(o);
            b->localPosition = Vec3::zero();
            b->name = s.block_type + "_" + Coord(c);
            if (IBlock* block = b->GetComponent<IBlock>()) {
                // The link between slot and block and the block's level are set before Initialize,
                // so that it can use them.
                slot->block = block;
                block->slot = slot;
                block->level = s.block_level;
                block->Initialize();
            }
        }
    }

    // Jelly is laid only for a Jelly goal: level 1 takes the single-layer template, 2 and above
    // the other, and 0 none.
    if (target == FieldTarget::Jelly && s.jelly_level > 0) {
        if (engine::GameObject* j =
                content->GetItem(s.jelly_level == 1 ? "SingleLayerJelly" : "Jelly")) {
            j->SetParent(o);
            j->localPosition = Vec3::zero();
            j->name = "Jelly_" + Coord(c);
            if (Jelly* jelly = j->GetComponent<Jelly>()) {
                jelly->level = s.jelly_level;
                slot->jelly = jelly;
            }
        }
    }

    if (target == FieldTarget::Jam || target == FieldTarget::Duel) Jam::JamIt(slot, s.jam);

    const SessionLink* session = SessionLink::main;
    const std::optional<ChipKind> kind = FindChipKind(s.chip);
    // The block is already in place here, so it can refuse a chip. An unknown name or "None" gives
    // no kind and leaves the cell without a chip. Field has already mapped the colour id, so it is
    // not masked again; kinds without colours use the bare contentName as their key.
    if (kind && (!slot->block || slot->block->CanItContainChip()) && session) {
        if (const ChipInfo* info = session->FindChipInfo(*kind)) {
            const std::string key =
                info->contentName + (info->color ? Chip::ColorName(s.color_id) : "");
            if (engine::GameObject* chipObject = content->GetItem(key)) {
                chipObject->SetParent(o);
                chipObject->localPosition = Vec3::zero();
                chipObject->name = key;
                if (Chip* chip = chipObject->GetComponent<Chip>()) slot->SetChip(chip);
            }
        }
    }
}

// Does nothing when there is no folder. `field` is kept, so SlotPosition goes on answering with
// the old size until the next build.
void FieldAssistant::RemoveField() {
    if (engine::GameObject* folder = Slot::folder.get()) folder->Destroy();
    Slot::folder.reset();
}

// --- chip factories

Chip* FieldAssistant::MakeChip(const std::string& key, const std::string& name, int2 coord,
                               Vec3 position) {
    ContentAssistant* content = Content();
    if (!content) return nullptr;
    engine::GameObject* o = content->GetItem(key, position);
    if (!o) return nullptr;
    o->name = name;
    Chip* chip = o->GetComponent<Chip>();
    Slot* slot = Slot::GetSlot(coord);
    // A chip that replaces another appears where the old one is, which need not be the slot's
    // centre; the position passed in is then ignored.
    if (slot && slot->chip()) o->SetPosition(slot->chip()->gameObject().position());
    if (slot && chip) slot->SetChip(chip);
    return chip;
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, Vec3 position) {
    SessionLink* session = SessionLink::main;
    const int count = field ? field->colorCount : 6;
    const int pick = engine::Random::Range(0, count);
    // The pick goes through the play's mask: with colorMask[1] = 4, a pick of 1 gives id 4. The
    // clamp keeps the index inside the six entries if a level asks for more colours. The overload
    // called next takes a final id and does not map it again.
    const int id = session ? session->colorMask[std::clamp(pick, 0, 5)] : pick;
    return GetNewSimpleChip(coord, position, id);
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, Vec3 position, int id) {
    const std::string color = Chip::ColorName(id);
    return MakeChip("SimpleChip" + color, "Chip_" + color, coord, position);
}

Chip* FieldAssistant::GetNewCrossBomb(int2 coord, Vec3 position, int id) {
    const std::string color = Chip::ColorName(id);
    return MakeChip("CrossBomb" + color, "CrossBomb_" + color, coord, position);
}

Chip* FieldAssistant::GetNewStone(int2 coord, Vec3 position) {
    return MakeChip("Stone", "Stone", coord, position);
}
Chip* FieldAssistant::GetSugarChip(int2 coord, Vec3 position) {
    return MakeChip("Sugar", "Sugar", coord, position);
}
Chip* FieldAssistant::GetHoneyChip(int2 coord, Vec3 position) {
    return MakeChip("Honey", "Honey", coord, position);
}
Chip* FieldAssistant::GetLuckyChip(int2 coord, Vec3 position) {
    return MakeChip("Lucky", "Lucky", coord, position);
}

Chip* FieldAssistant::GetNewBomb(int2 coord, ChipKind powerup, Vec3 position, int id) {
    const SessionLink* session = SessionLink::main;
    const ChipInfo* info = session ? session->FindChipInfo(powerup) : nullptr;
    // A kind that the session has no row for, or a call without a session, gives no chip. The id
    // matters only for kinds that come in colours.
    if (!info) return nullptr;
    const std::string key = info->contentName + (info->color ? Chip::ColorName(id) : "");
    return MakeChip(key, key, coord, position);
}

Chip* FieldAssistant::AddPowerup(int2 coord, ChipKind powerup) {
    Slot* slot = Slot::GetSlot(coord);
    if (!slot) return nullptr;
    int id;
    if (Chip* old = slot->chip()) {
        // The colour is read before the old chip is destroyed, so a coloured power-up inherits it.
        // The object is destroyed directly and not through DestroyChip, so this call does not ask
        // for the chip's usual exit.
        id = old->id;
        old->gameObject().Destroy();
    } else {
        id = engine::Random::Range(0, 6);
    }
    return GetNewBomb(slot->coord, powerup, slot->gameObject().position(), id);
}

void FieldAssistant::AddPowerup(ChipKind powerup) {
    std::vector<Chip*> free;
    bool any = false;
    for (SimpleChip* simple : runtime().FindObjectsOfType<SimpleChip>()) {
        Chip* c = simple->chip();
        if (!c) continue;
        any = true;
        // Busy chips are passed over, since SimpleChip::Destroying sets busy on a chip that is
        // about to go.
        if (!c->busy()) free.push_back(c);
    }
    if (!any) return;
    Chip* picked = Utils::GetRandom(free);
    if (picked && picked->slot) AddPowerup(picked->slot->coord, powerup);
}

// --- damage

void FieldAssistant::BlockCrush(int2 coord, bool radius, bool force) {
    // Neighbours are hit first, and just those blocks that accept it; stones beside the cell are
    // destroyed too. The block on the cell itself is hit whether or not radius is set, and
    // CanBeCrushedByNearSlot is not asked for it.
    if (radius) {
        for (Side side : Utils::straightSides) {
            Slot* s = Slot::GetSlot(coord + side);
            if (!s) continue;
            if (IBlock* b = s->block.get(); b && b->CanBeCrushedByNearSlot()) b->BlockCrush(force);
            if (Chip* c = s->chip(); c && c->logic.As<StoneChip>()) c->DestroyChip();
        }
    }
    if (Slot* s = Slot::GetSlot(coord))
        if (IBlock* b = s->block.get()) b->BlockCrush(force);
}

void FieldAssistant::JellyCrush(int2 coord) {
    // Touches the one cell and no neighbours; without a slot or a jelly there, nothing happens.
    if (Slot* s = Slot::GetSlot(coord))
        if (Jelly* j = s->jelly.get()) j->JellyCrush();
}
