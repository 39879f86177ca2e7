#include "session/SessionHooks.h"

#include "board/Jam.h"
#include "board/Slot.h"

int SessionHooks::CountJam(const std::string& type) {
    int n = 0;
    for (const auto& entry : Slot::all)
        if (const Slot* s = entry.second.get())
            if (Jam::GetType(s) == type) ++n;
    return n;
}
