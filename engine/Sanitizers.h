#pragma once
// MATCH3_ASAN is defined when AddressSanitizer instruments this build: gcc says so with
// __SANITIZE_ADDRESS__, clang (the asan preset) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define MATCH3_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MATCH3_ASAN 1
#endif
#endif
