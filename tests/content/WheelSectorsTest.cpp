// The authored wheel: eight sectors, each a picture the game paints and entries of
// items the store knows, and every sector can be won.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/BoosterArt.h"
#include "content/StoreCatalogue.h"
#include "content/WheelSectors.h"
#include "engine/Sprite.h"
#include "screens/SpinWheel.h"

namespace {

TEST(WheelSectors, EightWinnableSectorsOfKnownItemsAndPaintedPictures) {
    // The pictures must be registered first, as the check on each icon below asks the sprite
    // library for them by name.
    content::RegisterBoosterArt();
    const auto sectors = content::WheelSectors();
    ASSERT_EQ(sectors.size(), static_cast<size_t>(SpinWheel::kSectors));
    const auto catalogue = content::StoreCatalogue();
    for (size_t i = 0; i < sectors.size(); ++i) {
        SCOPED_TRACE("sector " + std::to_string(i));
        // A sector with probability zero could never be won.
        EXPECT_GT(sectors[i].probability, 0);
        EXPECT_TRUE(engine::SpriteLibrary::Has(sectors[i].icon)) << sectors[i].icon;
        // Without this an empty sector would pass, since the loop below would have nothing to
        // check.
        ASSERT_FALSE(sectors[i].items.empty());
        for (const std::string& entry : sectors[i].items) {
            std::string key;
            int amount = 0;
            // Parsing fills both the key and the amount, so the test stops here on failure instead
            // of judging values that were not read.
            ASSERT_TRUE(SpinWheel::ParseEntry(entry, key, amount)) << entry;
            EXPECT_GT(amount, 0) << entry;
            EXPECT_TRUE(std::any_of(catalogue.begin(), catalogue.end(),
                                    [&](const auto& item) { return item.id == key; }))
                << key << " is not an item of the store's catalogue";
        }
    }
}

}  // namespace
