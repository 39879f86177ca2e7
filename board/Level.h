#pragma once
// The registry of every level. Each level file becomes a Level component under one
// parent; when it wakes it registers its description under its position among its
// siblings (the n-th is level n) and removes its own object. A level read from its file
// is registered without its cells (what the map and the cards show needs none): they
// are read when the level opens.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Component.h"
#include "engine/PerGame.h"

namespace engine {
class GameObject;
}

class Level : public engine::Component {
  public:
    static engine::PerGame<std::map<int, std::shared_ptr<LevelProfile>>> all;
    // Numbers whose file is there but could not be read (told apart from numbers no
    // file stands for, so a player is told which of the two it is).
    static engine::PerGame<std::set<int>> unread;

    // The numbers there are, as runs: "1 to 12 and 78"; "no level" when none.
    static std::string Numbers();

    // nullptr keeps the place of a level whose file could not be read.
    std::shared_ptr<LevelProfile> profile;

    explicit Level(std::shared_ptr<LevelProfile> p = nullptr) : profile(std::move(p)) {}

    // The whole description of level n, its cells read from its file the first time it
    // is asked for (and kept in `all`); null when there is no such level or its file no
    // longer reads (logged, and n joins `unread`).
    static std::shared_ptr<LevelProfile> Full(int n);

    static void LoadLevel(int key);
    static void LoadLevelCallage(int key);
    static void RunLevel(int l);

  protected:
    void Awake() override;
};

// Level files: data/levels/NNN.json, where file NNN is level NNN.
struct LevelFiles {
    // File names above this are refused: each number up to the highest takes a place.
    static constexpr int kMaxLevelNumber = 9999;
    // The ranges a level file is held to: beyond them no level means anything, and a
    // value there would overflow a sum or make a game without end.
    static constexpr int kMaxLimit = 999;  // moves or seconds
    static constexpr int kMaxScore = 100000000;
    static constexpr int kMaxGoalCount = 9999;  // chips, drops or colours to collect
    static constexpr int kMaxStrength = 99;     // jelly layers, blocker level
    static constexpr size_t kMaxTags = 16;
    static constexpr size_t kMaxLayers = 16;
    static constexpr size_t kMaxNameLength = 64;
    // Reads one level. On failure returns nullptr and says in `error` which file, which
    // field and what is wrong. `chipKinds` are the names the chip-kind table knows.
    static std::shared_ptr<LevelProfile> Read(const std::string& path,
                                              const std::vector<std::string>& chipKinds,
                                              std::string* error);
    static std::shared_ptr<LevelProfile> Parse(const std::string& text, const std::string& name,
                                               const std::vector<std::string>& chipKinds,
                                               std::string* error);
    // Creates "Levels" with one Level child per number from 1 to the highest file;
    // a missing or broken file is logged and its number stays empty. Returns how many
    // levels were read.
    static int LoadAll(const std::string& directory, const std::vector<std::string>& chipKinds,
                       engine::GameObject* parent = nullptr);
};
