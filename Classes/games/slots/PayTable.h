#pragma once

#include "games/slots/SlotsComponent.h"

// What a line pays per chip bet on it, by symbol and run length (the shared table of the slot
// machine). The client only classifies a line with it (for its sound); amounts always come from
// the server.
class SlotsComponent::PayTable {
public:
    // 0 unless symbol is 1..10 and count 1..5.
    static int getPayInfo(int symbol, int count);
    // E_SLOTS_WINTYPE: 0 for no pay, 1 below 5, 3 from 50, else 2.
    static int getWinType(int symbol, int count);
};
