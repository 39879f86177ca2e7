#include "services/Banner.h"

BannerProvider* Banner::provider = nullptr;
