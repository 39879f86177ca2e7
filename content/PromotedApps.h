#pragma once
// The promoted apps and the banner in the game scene: the feed's loader (its address
// from --feed or the settings key), and the command line option that sets it.
namespace engine {
class Runtime;
}

namespace content {

void RegisterAdsOptions();
void CreateAdsObjects(engine::Runtime& runtime);

}  // namespace content
