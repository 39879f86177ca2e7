/*
 * Defines the provider slot that Banner's inline calls test before use.
 */
#include "services/Banner.h"

engine::PerGamePtr<BannerProvider*> Banner::provider;
