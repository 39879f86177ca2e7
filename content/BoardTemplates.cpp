/*
 * Registers the board's objects as named templates, builds the objects a board scene needs, and
 * loads and opens levels. Names registered through Add also become the list that ContentAssistant
 * receives, together with the special, map and duel items. AddBoardToScene runs the whole
 * sequence: it creates the board, loads the levels if there are none yet, and adds the component
 * that opens the chosen level some frames later. The board comes before the levels because
 * LoadLevels takes the chip kinds from SessionAssistant.
 */
#include "content/BoardTemplates.h"

#include <string>

#include "board/Blockers.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/FieldAssistant.h"
#include "board/GameCamera.h"
#include "board/GameData.h"
#include "board/Jam.h"
#include "board/Jelly.h"
#include "board/Level.h"
#include "board/ScoreBubble.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SlotTeleport.h"
#include "content/BlockerArt.h"
#include "content/BoardArt.h"
#include "content/DuelTemplates.h"
#include "content/MapTemplates.h"
#include "content/SpecialTemplates.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/AppOptions.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "services/ProjectParameters.h"
#include "session/SessionAssistant.h"

namespace content {
namespace {

// A one-shot effect (crush dust, sparks): it removes itself when it has played.
class BoardEffect : public engine::Component {
  public:
    float length = 0.4f;
    float time = 0;

  protected:
    void Update() override {
        time += engine::Time::deltaTime();
        if (time >= length) gameObject().Destroy();
    }
};

// The chip's clips animate its picture ("Body"), never the chip itself, whose local
// position is its way to the slot.
void RegisterChipClips() {
    using engine::AnimationClip;
    using engine::Interpolation;
    using engine::WrapMode;
    // Grows from a fifth of its size to slightly too large, then settles at 1. The lengths of
    // these clips are repeated in ChipClips and must be changed in both places.
    AnimationClip awake("Chip.Awake", 0.25f);
    awake.Scale("Body", {{0.0f, 0.2f}, {0.18f, 1.08f}, {0.25f, 1.0f}}, Interpolation::Smooth);
    engine::AnimationLibrary::Register(awake);
    AnimationClip hit("Chip.Hit", 0.22f);
    hit.Scale("Body",
              {{0.0f, engine::Vec3(1, 1, 1)},
               {0.07f, engine::Vec3(1.12f, 0.84f, 1)},
               {0.15f, engine::Vec3(0.95f, 1.05f, 1)},
               {0.22f, engine::Vec3(1, 1, 1)}},
              Interpolation::Smooth);
    engine::AnimationLibrary::Register(hit);
    AnimationClip flashing("Chip.Flashing", 0.8f, WrapMode::Loop);
    // The first and last keys are equal, so the loop has no visible jump.
    flashing.Scale("Body", {{0.0f, 1.0f}, {0.4f, 1.15f}, {0.8f, 1.0f}}, Interpolation::Smooth);
    engine::AnimationLibrary::Register(flashing);
    AnimationClip destroying("Chip.Destroying", 0.25f);
    // A short swell, then shrinking to nothing while the picture fades over the whole length.
    destroying.Scale("Body", {{0.0f, 1.0f}, {0.08f, 1.25f}, {0.25f, 0.0f}});
    destroying.Alpha("Body", {{0.0f, 1.0f}, {0.25f, 0.0f}});
    engine::AnimationLibrary::Register(destroying);
}

// Lists a chip's clips with name, length, looping and library clip. Sugar, Honey and Lucky pass
// false and so get no "Destroying" entry.
std::vector<Chip::Clip> ChipClips(bool destroying) {
    std::vector<Chip::Clip> clips = {
        {"Awake", 0.25f, false, "Chip.Awake"},
        {"Hit", 0.22f, false, "Chip.Hit"},
        {"Flashing", 0.8f, true, "Chip.Flashing"},
    };
    if (destroying) clips.push_back({"Destroying", 0.25f, false, "Chip.Destroying"});
    return clips;
}

// Common build of the chips: picture, collider, animation, Chip, then the class that sets the kind
// apart. Logic comes last, when Chip already has its id and clips.
template <class Logic>
void ChipRecipe(engine::GameObject& o, int id, bool destroying, const std::string& sprite) {
    DressChip(o, sprite);
    AddChipCollider(o);
    // The clips move the picture alone (RegisterChipClips).
    o.AddComponent<engine::Animation>()->posesOnlyDrawn = true;
    Chip* chip = o.AddComponent<Chip>();
    chip->id = id;
    chip->clips_serialized = ChipClips(destroying);
    o.AddComponent<Logic>();
}

// Names in order of registration. The list also serves as the sign that the templates are
// registered, since RegisterBoardTemplates returns early once it is not empty.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

// Templates must be registered through here: one given straight to the engine would be missing
// from the items for ContentAssistant.
void Add(const std::string& name, engine::Templates::Recipe recipe) {
    engine::Templates::Register(name, std::move(recipe));
    Names().push_back(name);
}

}  // namespace

void AddChipCollider(engine::GameObject& chip) {
    chip.tag = "Chip";
    auto* box = chip.AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = engine::Vec2(0.6f, 0.6f);
}

void AddSlotCollider(engine::GameObject& slot) {
    slot.tag = "Slots";
    const float side = ProjectParameters::Values().slot_offset;
    auto* box = slot.AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    // Smaller than the slot spacing, so neighbouring boxes do not touch: a spacing of 0.7 would
    // give 0.56.
    box->size = engine::Vec2(side * 0.8f, side * 0.8f);
}

void RegisterBoardTemplates() {
    if (!Names().empty()) return;
    RegisterChipClips();
    Add("SlotEmpty", [](engine::GameObject& o) {
        AddSlotCollider(o);
        o.AddComponent<Slot>();
        o.AddComponent<SlotGravity>();
        o.AddComponent<SlotTeleport>();
        // The picture and marks go on last, after the components whose state SlotView shows.
        DressSlot(o);
    });
    for (int id = 0; id < 6; ++id) {
        Add(std::string("SimpleChip") + Chip::chipTypes[id],
            [id](engine::GameObject& o) { ChipRecipe<SimpleChip>(o, id, true, ChipSprite(id)); });
    }
    // Stones and drops have no colour of their own and share uncoloredId; their Logic class tells
    // them apart.
    Add("Stone", [](engine::GameObject& o) {
        ChipRecipe<StoneChip>(o, Chip::uncoloredId, true, "Chip_Stone");
    });
    Add("Sugar", [](engine::GameObject& o) {
        ChipRecipe<SugarChip>(o, Chip::uncoloredId, false, DropSprite("Sugar"));
    });
    Add("Honey", [](engine::GameObject& o) {
        ChipRecipe<HoneyChip>(o, Chip::uncoloredId, false, DropSprite("Honey"));
    });
    Add("Lucky", [](engine::GameObject& o) {
        ChipRecipe<LuckyChip>(o, Chip::uncoloredId, false, DropSprite("Lucky"));
    });
    Add("Wall", [](engine::GameObject& o) { DressWall(o); });
    // This is the exit of the board, while the chip called "Sugar" is registered above.
    Add("SugarDrop", [](engine::GameObject& o) { DressExit(o); });
    for (const char* layer : {"SingleLayerJelly", "Jelly", "Jam", "Block", "Branch", "Weed"})
        Add(layer, BlockerRecipe(layer));
    Add("ScoreBubble", [](engine::GameObject& o) {
        o.AddComponent<ScoreBubble>();
        DressScoreBubble(o);
    });
    for (const char* effect :
         {"StoneCrush", "BlockCrush", "BranchCrush", "WeedCrush", "JellyCrush"})
        Add(effect, BlockerRecipe(effect));
}

std::vector<ContentAssistantItem> BoardContentItems() {
    // Makes sure the names exist, so this can be called on its own; a repeated call registers
    // nothing.
    RegisterBoardTemplates();
    std::vector<ContentAssistantItem> items;
    for (const std::string& n : Names()) items.push_back({n, "Board"});
    return items;
}

engine::GameObject* CreateBoardObjects(engine::Runtime& runtime, engine::GameObject* parent) {
    RegisterBoardTemplates();
    engine::GameObject* board = runtime.CreateObject("Board", parent);
    // The registry must know its items before it wakes.
    engine::GameObject* content = runtime.CreateObject("ContentAssistant", board);
    // Switched off while its component is added and filled, then switched on with the full list in
    // place.
    content->SetActive(false);
    std::vector<ContentAssistantItem> items = BoardContentItems();
    for (const ContentAssistantItem& item : SpecialContentItems()) items.push_back(item);
    for (const ContentAssistantItem& item : MapContentItems()) items.push_back(item);
    for (const ContentAssistantItem& item : DuelContentItems()) items.push_back(item);
    content->AddComponent<ContentAssistant>()->cItems = items;
    content->SetActive(true);
    runtime.CreateObject("SessionAssistant", board)->AddComponent<SessionAssistant>();
    runtime.CreateObject("FieldAssistant", board)->AddComponent<FieldAssistant>();
    runtime.CreateObject("AnimationAssistant", board)->AddComponent<AnimationAssistant>();
    // The board camera is the scene's main camera when there is one.
    engine::GameObject* camera = runtime.FindWithTag("MainCamera");
    if (!camera) {
        camera = runtime.CreateObject("GameCamera", board);
        // Applies to a camera made here; one that the scene already has keeps its place and
        // parent. Both get GameCamera below.
        camera->localPosition = GameCamera::kOffStage;
        camera->AddComponent<engine::Camera>();
    }
    camera->AddComponent<GameCamera>();
    return board;
}

namespace {

// Opens the level the command line asks for once the scene has settled; a level that
// does not exist or did not load ends the program instead of a page that waits.
class LevelFromCommandLine : public engine::Component {
  protected:
    void Start() override { StartRoutine(Open()); }
    engine::Routine Open() {
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        const std::shared_ptr<LevelProfile> profile = CommandLineLevel();
        // CommandLineLevel has already reported a level that was asked for and not found, so there
        // is nothing to add here.
        if (!profile) co_return;
        // StartLevel is not told which level to open, so the profile has to be in place first.
        LevelProfile::main = profile;
        if (FieldAssistant* fa = FieldAssistant::main.get()) fa->StartLevel();
    }
};

std::string LevelRange() {
    if (Level::all->empty()) return "no level was read";
    return "the levels are " + Level::Numbers();
}

}  // namespace

void RegisterBoardOptions() {
    engine::AppOptions::Register("--level", true, "N  open level N at start",
                                 [](const std::string& v) {
                                     // At most four digits, so the number stays within 9999 and
                                     // std::stoi cannot overflow; the digit test keeps it from
                                     // throwing on other text. "007" passes as 7, while "0" is
                                     // turned down.
                                     if (v.empty() || v.size() > 4) return false;
                                     for (char c : v)
                                         if (c < '0' || c > '9') return false;
                                     return std::stoi(v) >= 1;
                                 });
}

// Without the option, gives the first entry of Level::all that has a profile, or null if there is
// none. With it, gives that level, or reports why it cannot be played and returns null.
std::shared_ptr<LevelProfile> CommandLineLevel() {
    const auto v = engine::AppOptions::Value("--level");
    if (!v) {
        for (const auto& [n, profile] : Level::all)
            if (profile) return Level::Full(n);
        return nullptr;
    }
    // The check in RegisterBoardOptions has let through digits alone, which this conversion relies
    // on.
    const int n = std::stoi(*v);
    if (std::shared_ptr<LevelProfile> level = Level::Full(n)) return level;
    // A broken file's error was logged when it was read.
    const std::string why = Level::unread->count(n)
                                ? "level " + *v + " cannot be played: its file did not load"
                                : "there is no level " + *v + " (" + LevelRange() + ")";
    engine::Log::Error("Board", "Levels", why);
    engine::AppOptions::Refuse(why);
    return nullptr;
}

void AddBoardToScene(engine::Runtime& runtime, bool openLevel) {
    engine::GameObject* board = CreateBoardObjects(runtime);
    // Levels already in memory are kept, so adding a board again does not read the files a second
    // time.
    if (Level::all->empty()) LoadLevels();
    if (openLevel) board->AddComponent<LevelFromCommandLine>();
}

// Reads the level files, passing on the chip names from SessionAssistant, and returns how many
// were read. Without a SessionAssistant the list of kinds is empty, so the board should be created
// first. Reading none at all is reported as a fault of the game data.
int LoadLevels() {
    std::vector<std::string> kinds;
    if (const SessionAssistant* s = SessionAssistant::main.get())
        for (const auto& row : s->chipInfos) kinds.push_back(row.name);
    const std::string folder = GameData::Path("levels");
    const int read = LevelFiles::LoadAll(folder, kinds);
    if (read == 0)
        GameData::ReportFault(folder +
                              ": no level could be read; the levels are files 001.json, "
                              "002.json, ... in this folder");
    return read;
}

}  // namespace content
