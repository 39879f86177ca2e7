#pragma once
// A reader's fuzz harness is written once, as FUZZ_TARGET(name) { ... } over the bytes
// `data` and `size`. The fuzz preset builds each into its own libFuzzer program
// (fuzz-<name>); every other build registers it, and tests-fuzz feeds it its seed
// corpus, tests/fuzz/<name>/, so the edge cases found once stay tested.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace fuzztest {

using Harness = int (*)(const uint8_t* data, size_t size);

inline std::map<std::string, Harness>& Harnesses() {
    static std::map<std::string, Harness> all;
    return all;
}

inline bool Register(const char* name, Harness harness) {
    Harnesses()[name] = harness;
    return true;
}

// A broken promise of a reader: libFuzzer and the corpus test both report the abort.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzztest

#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::fuzztest::Fail(#condition " is false at " __FILE__))

#ifdef MATCH3_LIBFUZZER
#define FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define FUZZ_TARGET(name)                                            \
    static int FuzzHarness_##name(const uint8_t* data, size_t size); \
    [[maybe_unused]] static const bool fuzzRegistered_##name =       \
        ::fuzztest::Register(#name, FuzzHarness_##name);             \
    static int FuzzHarness_##name(const uint8_t* data, size_t size)
#endif
