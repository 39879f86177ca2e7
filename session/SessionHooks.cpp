/*
 * Counts the cells covered by a kind of jam and reports which hooks still have their default
 * behaviour. The default duel counts rest on the jam count, while the report compares what each
 * hook holds with the default function it starts with.
 */
#include "session/SessionHooks.h"

#include "board/Jam.h"
#include "board/Slot.h"

namespace {

// Whether `hook` still holds the plain function `fallback` (or nothing at all).
template <class Signature, class Function>
bool Unset(const std::function<Signature>& hook, Function* fallback) {
    if (!hook) return true;
    // target() gives a pointer only when the stored callable is exactly this function pointer
    // type. A lambda therefore counts as installed, even one that does nothing.
    Function* const* held = hook.template target<Function*>();
    return held && *held == fallback;
}

}  // namespace

int SessionHooks::CountJam(const std::string& type) {
    int n = 0;
    for (const auto& entry : Slot::all)
        if (const Slot* s = entry.second.get())
            if (Jam::GetType(s) == type) ++n;
    return n;
}

std::vector<std::string> SessionHooks::Missing() {
    std::vector<std::string> out;
    const auto check = [&out](bool unset, const char* name) {
        if (unset) out.emplace_back(name);
    };
    // The duel turn is a plain bool with no default function to compare, so it is not checked.
    check(Unset(*isLevelChallange, NoChallenge), "isLevelChallange");
    check(Unset(*hasLevelBonus, NoBonus), "hasLevelBonus");
    check(Unset(*showDialogBonus, AcceptAtOnce), "showDialogBonus");
    check(Unset(*applyMapLocation, NoLocation), "applyMapLocation");
    check(Unset(*reportScore, NoLeaderboard), "reportScore");
    check(Unset(*getTotalStar, Nothing), "getTotalStar");
    check(Unset(*duelJamAcount, PlayerJamOnBoard), "duelJamAcount");
    check(Unset(*duelJamBcount, RivalJamOnBoard), "duelJamBcount");
    return out;
}
