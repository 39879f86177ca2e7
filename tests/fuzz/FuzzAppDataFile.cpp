// The promoted apps' cache file as a damaged or hostile disk may hold it. Reading
// refuses or yields a whole list within the limits, each app one the feed could have
// listed; what it read writes back to a file that reads as the same list.
#include <string>
#include <string_view>

#include "ads/AppDataFile.h"
#include "tests/fuzz/FuzzTarget.h"

FUZZ_TARGET(app_data_file) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = AppDataFile::Read(bytes, &error);
    if (!read) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(read->listApp.size() <= AppRules::kMaxApps);
    for (const App& app : read->listApp) FUZZ_CHECK(AppRules::IsAcceptable(app, nullptr));
    const std::string again = AppDataFile::Write(*read);
    FUZZ_CHECK(again.size() <= AppDataFile::kMaxFileBytes);
    const auto back = AppDataFile::Read(again, &error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == *read);
    return 0;
}
