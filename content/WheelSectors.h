#pragma once
// The reward wheel's eight sectors, authored here: what each gives, how likely it is
// and the picture it shows.
#include <vector>

#include "services/ProjectParameters.h"

namespace content {

std::vector<SpinWheelReward> WheelSectors();

}  // namespace content
