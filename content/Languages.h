#pragma once
// The languages the game is written in, the phrase service of the game scene, and
// `--language NAME` (this run in that language, the stored choice untouched).
#include <vector>

#include "engine/SystemLanguage.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace content {

// English first: the language a damaged or unknown choice falls back to.
const std::vector<engine::SystemLanguage>& GameLanguages();

// The LocalizationAssistant of the scene (made once; later calls return it).
engine::GameObject* CreateLocalization(engine::Runtime& runtime);

// Registers --language (call before the command line is parsed).
void RegisterLanguageOptions();

}  // namespace content
