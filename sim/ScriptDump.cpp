/*
 * Gathers the game's present state into one JSON text, reading the live singletons (page manager,
 * session, level profile, map, settings store, player profile) at the moment of the call.
 * FormatScriptDump asks one helper per section and stores the results under their keys. The JSON
 * type keeps insertion order, so the order of the assignments is the order of the keys in the
 * output. A section whose source does not exist yet comes out as null or as an empty container, so
 * a dump can be taken at any stage of the game. Visibility is decided by the functions of
 * ScriptTargets, which taps use too.
 */
#include "sim/ScriptDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/Chip.h"
#include "board/LevelProfile.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "profile/ProfileAssistant.h"
#include "profile/UserProfile.h"
#include "screens/CPanel.h"
#include "screens/HelpCards.h"
#include "screens/LevelButton.h"
#include "screens/LevelMap.h"
#include "screens/LevelPageLink.h"
#include "screens/UIAssistant.h"
#include "session/SessionAssistant.h"
#include "sim/BoardView.h"
#include "sim/HeadlessGame.h"
#include "sim/ScriptTargets.h"

namespace sim {

namespace {

using Json = nlohmann::ordered_json;

Json Texts(const std::vector<ScreenText>& texts, bool buttons) {
    Json out = Json::array();
    for (const ScreenText& t : texts) {
        Json o = {{"name", t.name}, {"text", t.text}, {"path", t.path}};
        // Texts carry placeholder values in these two fields, so they are written for buttons
        // alone. The rectangle becomes a plain array: x 10, y 20, 100 wide and 40 high gives
        // [10,20,100,40].
        if (buttons) {
            o["interactable"] = t.interactable;
            o["rect"] = {t.rect.x, t.rect.y, t.rect.width, t.rect.height};
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Dialogs and toasts are made on demand under the page manager's object, beside the
// panels that pages show.
Json Dialogs() {
    Json out = Json::array();
    const UIAssistant* ui = UIAssistant::main;
    // Without a page manager the list is empty, not null.
    if (!ui) return out;
    const engine::GameObject& root = ui->gameObject();
    for (int i = 0; i < root.childCount(); ++i) {
        const engine::GameObject* o = root.GetChild(i);
        // An object being destroyed may still hang under the manager, so it is skipped like a
        // hidden one. The CPanel test is what separates dialogs from the pages' own panels.
        if (!o->activeInHierarchy() || o->IsDestroying() || o->GetComponent<CPanel>()) continue;
        out.push_back({{"name", o->name}});
    }
    return out;
}

Json Targets(const LevelPageState& state, const SessionAssistant& session) {
    Json t = {{"goal", state.goal}, {"left", state.goalLeft}, {"total", state.goalTotal}};
    // The goal decides which extra keys exist: "colors" for Color, "mine" and "rival" for Duel,
    // none for other goals. A reader must test for them.
    if (state.goal == "Color") {
        Json colors = Json::object();
        // The count array is indexed in step with Chip::chipTypes. Colours with a count of zero
        // are left out, so counts 5, 0, 3 give two entries.
        for (size_t i = 0; i < Chip::chipTypes.size(); ++i)
            if (session.countOfEachTargetCount[i] > 0)
                colors[Chip::chipTypes[i]] = session.countOfEachTargetCount[i];
        t["colors"] = std::move(colors);
    }
    if (state.goal == "Duel") {
        t["mine"] = state.duelMine;
        t["rival"] = state.duelRival;
    }
    return t;
}

// A lost play earns no stars, whatever the score reached.
int StarsEarned() {
    const UIAssistant* ui = UIAssistant::main;
    return ui && ui->GetCurrentPage() == "YouLose" ? 0 : SessionStars();
}

Json Session() {
    const SessionAssistant* session = SessionAssistant::main.get();
    // Needs both the session and a chosen level, as the level number is read from the profile
    // below; otherwise the section is JSON null.
    if (!session || !LevelProfile::main) return nullptr;
    const LevelPageState state = LevelPageLink::Current();
    Json s = {
        {"level", LevelProfile::main->level}, {"score", session->score}, {"stars", SessionStars()}};
    // Exactly one of the two keys is written, so its presence also tells a timed level from one
    // limited by moves.
    if (state.timed)
        s["timeLeft"] = session->timeLeft;
    else
        s["movesLeft"] = session->movesCount;
    s["targets"] = Targets(state, *session);
    s["isPlaying"] = session->isPlaying;
    return s;
}

Json Board() {
    if (!LevelProfile::main) return nullptr;
    const BoardView view =
        CaptureBoard(engine::Runtime::Current(), LevelProfile::main->level, StarsEarned());
    // The view is formatted by the same function as elsewhere and parsed back, so the board nests
    // as an object instead of a quoted string.
    return Json::parse(FormatBoardJson(view));
}

// The story map while it is shown: the loaded locations, its camera, and each level
// button on the screen with what it shows.
Json Map() {
    const LevelMap* map = LevelMap::main.get();
    if (!map || !map->isActiveAndEnabled()) return nullptr;
    Json locations = Json::array();
    for (const auto& [number, location] : map->locationsList)
        if (location) locations.push_back(number);
    Json out = {{"locations", locations}};
    if (const engine::Camera* cam = map->mapCamera.get()) {
        const engine::Vec3 at = cam->gameObject().position();
        out["camera"] = {{"x", at.x}, {"y", at.y}, {"size", cam->orthographicSize}};
    }
    Json buttons = Json::array();
    // Entries of the list can hold a null location, which is why both loops test it before use.
    for (const auto& [number, location] : map->locationsList) {
        if (!location) continue;
        for (const LevelButton* b : location->gameObject().GetComponentsInChildren<LevelButton>()) {
            // Buttons outside the screen are dropped, so the list follows the map camera as it
            // scrolls.
            if (!SceneObjectOnScreen(b->gameObject())) continue;
            Json button = {{"name", b->gameObject().name},
                           {"level", b->level},
                           {"location", number},
                           {"locked", b->IsLocked()},
                           {"stars", ScoreStarFromMemory::HowManyStars(b->level)}};
            const engine::GameObject* panel = b->AvatarPanel.get();
            const engine::SpriteRenderer* avatar = b->Avatar.get();
            // Null unless the avatar's panel is active. Both branches are wrapped in Json because
            // a conditional needs one common type.
            button["avatar"] = panel && panel->activeInHierarchy() && avatar ? Json(avatar->sprite)
                                                                             : Json(nullptr);
            buttons.push_back(std::move(button));
        }
    }
    // Puts the buttons in level order whatever order the locations come in. The comparison reads
    // "level" through const references, which requires the key to exist; the loop above sets it on
    // each button.
    std::sort(buttons.begin(), buttons.end(),
              [](const Json& a, const Json& b) { return a["level"] < b["level"]; });
    out["buttons"] = std::move(buttons);
    return out;
}

Json Profile() {
    Json out = Json::object();
    // Stored values are variants; visiting them keeps their own type, so a number stays a number
    // in the JSON. The key is captured by an initializer because plain capture of a structured
    // binding is not allowed before C++20.
    for (const auto& [key, value] : engine::SettingsStore::Current().Entries())
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
}

Json Inventory() {
    Json out = Json::object();
    const ProfileAssistant* profile = ProfileAssistant::main.get();
    // With no player profile loaded this is an empty object, unlike the null of the session and
    // the board.
    if (!profile || !profile->local_profile) return out;
    for (const auto& [item, count] : profile->local_profile->inventory) out[item] = count;
    return out;
}

}  // namespace

std::string FormatScriptDump(const std::vector<std::string>& sounds) {
    const UIAssistant* ui = UIAssistant::main;
    Json dump;
    dump["page"] = ui ? ui->GetCurrentPage() : "";
    dump["history"] = ui ? Json(ui->history) : Json::array();
    dump["dialogs"] = Dialogs();
    dump["buttons"] = Texts(VisibleButtons(), true);
    dump["texts"] = Texts(VisibleTexts(), false);
    dump["session"] = Session();
    dump["board"] = Board();
    dump["map"] = Map();
    dump["sounds"] = sounds;
    dump["profile"] = Profile();
    dump["inventory"] = Inventory();
    const HelpCards* help = HelpCards::main.get();
    dump["help"] = {{"card", help ? help->shownTopic() : ""}, {"hand", help && help->handShown()}};
    // Indents by one space per level. The library throws here if a string is not valid UTF-8.
    return dump.dump(1) + "\n";
}

}  // namespace sim
