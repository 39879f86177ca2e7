#pragma once
// The player's choice to spare their eyes: with it on, the effects that light up a
// large part of the screen at once (the beams and waves that sweep the board when two
// special chips are mixed, the glow of a colour bomb's lightning) are left out or
// dimmed, and the screen never shakes. A hint's gentle flashing stays.
struct ReduceFlashing {
    static constexpr const char* kKey = "ReduceFlashing";

    // The stored choice (off until the player turns it on).
    static bool On();
    // Stores the choice and saves it.
    static void Set(bool on);
};
