#pragma once
// How a failing layout test names an object: its path under the scene's root
// ("UI/Store/Card/Buy"), the way scripts and dumps name it.
#include <string>

#include "engine/Object.h"

namespace game_test {

inline std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::GameObject* p = o.parent(); p && p->parent(); p = p->parent())
        path = p->name + "/" + path;
    return path;
}

}  // namespace game_test
