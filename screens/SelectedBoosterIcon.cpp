/*
 * On each enable, finds the current booster name and gives the image the sprite stored at the same
 * index as that name.
 */
#include "screens/SelectedBoosterIcon.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/UIImage.h"
#include "screens/DinaLabel.h"

void SelectedBoosterIcon::Awake() {
    if (!image) image = gameObject().GetComponent<engine::UIImage>();
}

void SelectedBoosterIcon::OnEnable() {
    const DinaLabel::Word* word = DinaLabel::FindWord("BoosterSelectedName");
    const std::optional<std::string> name = word ? (*word)() : std::nullopt;
    if (!name) return;
    engine::Log::Info("UI", "SelectedBoosterIcon", "Refresh " + *name);
    engine::UIImage* picture = image.get();
    if (!picture) return;
    // The shorter list bounds the search, and an unmatched name leaves the sprite unchanged.
    for (size_t i = 0; i < names.size() && i < icons.size(); ++i)
        if (names[i] == *name) {
            picture->sprite = icons[i];
            return;
        }
}
