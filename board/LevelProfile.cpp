/*
 * Gives printable names to the goal and limit enums, makes the copy of a level description that a
 * play works on, and guards access to its six per-colour target counts.
 */
#include "board/LevelProfile.h"

engine::PerGamePtr<std::shared_ptr<LevelProfile>> LevelProfile::main;

const char* FieldTargetName(FieldTarget target) {
    switch (target) {
        case FieldTarget::None:
            return "None";
        case FieldTarget::Jelly:
            return "Jelly";
        case FieldTarget::Block:
            return "Block";
        case FieldTarget::Color:
            return "Color";
        case FieldTarget::SugarDrop:
            return "SugarDrop";
        case FieldTarget::Jam:
            return "Jam";
        case FieldTarget::Duel:
            return "Duel";
        case FieldTarget::HoneyDrop:
            return "HoneyDrop";
        case FieldTarget::LuckyDrop:
            return "LuckyDrop";
    }
    // A number cast to the enum from outside 0..8 matches no case and ends here, so a caller still
    // gets a printable string.
    return "?";
}

const char* LimitationName(Limitation limitation) {
    switch (limitation) {
        case Limitation::Moves:
            return "Moves";
        case Limitation::Time:
            return "Time";
    }
    return "?";
}

std::shared_ptr<LevelProfile> LevelProfile::GetClone() const {
    auto clone = std::make_shared<LevelProfile>(*this);
    // The copy constructor has already duplicated the lists; `level` keeps its value.
    clone->levelID = -1;
    return clone;
}

int LevelProfile::GetTargetCount(int index) const {
    // Index 6 or -1 reads as 0, and SetTargetCount ignores it.
    return index >= 0 && index < 6 ? countOfEachTargetCount[index] : 0;
}

void LevelProfile::SetTargetCount(int index, int value) {
    if (index >= 0 && index < 6) countOfEachTargetCount[index] = value;
}
