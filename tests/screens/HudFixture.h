#pragma once
// What the HUD components read, without a board: a session that is not playing, the
// current level (1000/2000/3000 points, 20 moves), a record in memory, and a few
// phrases of a language of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "board/LevelProfile.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "profile/ProfileAssistant.h"
#include "services/LocalizationAssistant.h"
#include "session/SessionAssistant.h"

namespace hudtest {

constexpr float kFrame = 1.0f / 60;

struct HudFixture : ::testing::Test {
    std::shared_ptr<engine::SettingsStore> store = engine::SettingsStore::CreateInMemory();
    std::unique_ptr<engine::Runtime> runtime;
    SessionAssistant* session = nullptr;
    ProfileAssistant* profile = nullptr;

    void SetUp() override {
        engine::SettingsStore::SetCurrent(store);
        // Tests run side by side (ctest), each in a process of its own: a folder each.
        const std::string folder =
            ::testing::TempDir() + "hud-phrases-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "English.xml")
            << "<phrases><phrase key=\"combo_sweet\" text=\"Sweet!\"/>"
               "<phrase key=\"combo_good\" text=\"Good!\"/>"
               "<phrase key=\"targetdescription_None\" text=\"Reach {0} points\"/>"
               "<phrase key=\"targetdescription_Jelly\" text=\"Clear the jelly: {0}\"/>"
               "<phrase key=\"targetdescription_Color\" text=\"Collect the candies\"/>"
               "<phrase key=\"limitationdescription_Moves\" text=\"Moves: {0}\"/>"
               "<phrase key=\"limitationdescription_Time\" text=\"Time: {0}\"/></phrases>";
        runtime = std::make_unique<engine::Runtime>(std::make_unique<engine::HeadlessBackend>());
        engine::GameObject* services = runtime->CreateObject("Localization");
        services->SetActive(false);
        auto* loc = services->AddComponent<LocalizationAssistant>();
        loc->languages = {engine::SystemLanguage::English};
        loc->folder = folder;
        services->SetActive(true);
        LevelProfile::main = std::make_shared<LevelProfile>();
        Level().level = 1;
        Level().firstStarScore = 1000;
        Level().secondStarScore = 2000;
        Level().thirdStarScore = 3000;
        Level().limit = 20;
        session = runtime->CreateObject("Session")->AddComponent<SessionAssistant>();
        profile = runtime->CreateObject("Profile")->AddComponent<ProfileAssistant>();
        runtime->Step(kFrame);
    }
    void TearDown() override {
        LevelProfile::main.reset();
        runtime.reset();
        engine::SettingsStore::SetCurrent(engine::SettingsStore::CreateInMemory());
    }
    LevelProfile& Level() { return *LevelProfile::main; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    // An object to put a component on, inactive so its fields can be set before it wakes.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = runtime->CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
};

}  // namespace hudtest
