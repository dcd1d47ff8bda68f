// The issue's article slots the program knows by name. Slots are numbered
// 1..kMaxSlot (issue/slots/NN-*.txt); the menus place the others.
#pragma once

namespace issue {

constexpr int kMaxSlot = 20;

enum class Slot : int {
    Help = 10,       // opened by the HELP button
    Editorial = 11,  // on show when the reader opens
    Rules = 12,      // opened by the RULES button
    Interview = 16,  // the interview, whose page the issue repeats as slot 18
};

constexpr int slotNumber(Slot s) { return static_cast<int>(s); }

}  // namespace issue
