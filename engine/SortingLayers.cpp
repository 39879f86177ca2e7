/*
 * Turns a layer name into its position in one fixed list by linear search, so reordering the list
 * renumbers the layers.
 */
#include "engine/SortingLayers.h"

#include <set>

#include "engine/Log.h"

namespace engine {

const std::vector<std::string>& SortingLayers::Names() {
    static const std::vector<std::string> names = {"Background", "Default",    "Board", "Chips",
                                                   "Effects",    "Foreground", "UI"};
    return names;
}

int SortingLayers::OverInterface() {
    static const int ui = Index("UI");
    return ui;
}

int SortingLayers::Index(const std::string& name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    static std::set<std::string> warned;
    // insert yields true only for a name not seen before, so repeated lookups stay quiet.
    if (warned.insert(name).second)
        Log::Warning("Engine", "SortingLayers",
                     "unknown sorting layer \"" + name + "\", drawn as Default");
    // Must stay the position of "Default" in Names().
    return 1;
}

}  // namespace engine
