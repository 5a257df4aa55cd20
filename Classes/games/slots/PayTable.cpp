#include "games/slots/PayTable.h"

#include "PB/message.pb.h"

using PayTable = SlotsComponent::PayTable;

const int PayTable::kPays[kWild][kColumns] = {
    {0, 1, 3, 10, 85},   {0, 0, 15, 30, 150},  {0, 0, 20, 40, 250},   {0, 0, 25, 50, 400},    {0, 0, 30, 70, 550},
    {0, 0, 35, 80, 650}, {0, 0, 45, 100, 800}, {0, 0, 75, 175, 1250}, {0, 0, 100, 200, 1750}, {0, 0, 0, 0, 2000},
};

int PayTable::getPayInfo(int symbol, int count) {
    if (!isSymbol(symbol) || count < 1 || count > kColumns)
        return 0;
    return kPays[symbol - 1][count - 1];
}

int PayTable::getWinType(int symbol, int count) {
    const int pay = getPayInfo(symbol, count);
    if (pay <= 0)
        return E_SLOTS_WINTYPE_NORMAL;
    if (pay < kSmallBelow)
        return E_SLOTS_WINTYPE_SMALL;
    if (pay >= kBigFrom)
        return E_SLOTS_WINTYPE_BIG;
    return E_SLOTS_WINTYPE_MEDIUM;
}
