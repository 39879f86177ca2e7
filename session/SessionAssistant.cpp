#include "session/SessionAssistant.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "board/Chip.h"
#include "board/GameCamera.h"
#include "board/GameData.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "screens/UIAssistant.h"

engine::Handle<SessionAssistant> SessionAssistant::main;

void SessionAssistant::Awake() {
    main = this;
    if (chipInfos.empty()) {
        std::string error;
        const std::string path = GameData::Path("tables/chipInfos.json");
        if (auto rows = LoadChipInfos(path, &error))
            chipInfos = std::move(*rows);
        else
            engine::Log::Error("Session", "ChipInfos", error);
    }
}

void SessionAssistant::Reset() {
    SessionAssistant* s = main.get();
    if (!s) return;
    const LevelProfile* level = LevelProfile::main.get();
    const int limit = level ? level->limit : 0;
    s->stars = s->eventCount = s->matchCount = s->lastMovementId = s->swapEvent = s->score = 0;
    s->firstChipGeneration = true;
    s->isPlaying = false;
    s->movesCount = limit;
    s->timeLeft = static_cast<float>(limit);
    s->countOfEachTargetCount = {};
    s->reachedTheTarget = s->outOfLimit = s->targetRoutineIsOver = s->limitationRoutineIsOver =
        false;
    s->iteraction = true;
}

void SessionAssistant::StartSession(FieldTarget, Limitation) {
    StopAllRoutines();
    isBurnLastMovesToPowerups = false;
    if (GameCamera* camera = GameCamera::main.get()) {
        camera->gameObject().SetPosition({0, 10, -10});
        camera->orthographicSize = 5;
    }
    isPlaying = true;
    if (GameCamera* camera = GameCamera::main.get()) camera->ShowField();
    if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
}

bool SessionAssistant::CanIWait() const {
    return isPlaying && Chip::busyList.empty();
}

float SessionAssistant::GetResource() const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || level->limit <= 0) return 0;
    const float left =
        level->limitation == Limitation::Time ? timeLeft : static_cast<float>(movesCount);
    return left / level->limit;
}

const SessionAssistant::ChipInfo* SessionAssistant::FindChipInfo(const std::string& name) const {
    for (const ChipInfo& row : chipInfos)
        if (row.name == name) return &row;
    return nullptr;
}

std::optional<std::vector<SessionAssistant::ChipInfo>> SessionAssistant::LoadChipInfos(
    const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ChipInfo>> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return fail("is not valid JSON");
    if (!doc.is_array()) return fail("must be a list of rows");
    std::vector<ChipInfo> rows;
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& r = doc[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (!r.is_object()) return fail(where + " must be an object");
        ChipInfo info;
        if (!r.contains("name") || !r["name"].is_string() || r["name"].get<std::string>().empty())
            return fail(where + ": \"name\" must be a non-empty text");
        info.name = r["name"].get<std::string>();
        info.contentName = info.name;
        if (r.contains("contentName")) {
            if (!r["contentName"].is_string())
                return fail(where + ": \"contentName\" must be text");
            info.contentName = r["contentName"].get<std::string>();
        }
        if (r.contains("color")) {
            if (!r["color"].is_boolean()) return fail(where + ": \"color\" must be true or false");
            info.color = r["color"].get<bool>();
        }
        if (r.contains("shirtName") && r["shirtName"].is_string())
            info.shirtName = r["shirtName"].get<std::string>();
        rows.push_back(std::move(info));
    }
    return rows;
}
