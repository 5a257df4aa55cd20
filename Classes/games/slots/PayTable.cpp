/*
 * Looks up the pay of a symbol and run length in the shared table and classifies that amount.
 */
#include "games/slots/PayTable.h"

#include "common/SlotsTables.h"

using PayTable = SlotsComponent::PayTable;

int PayTable::getPayInfo(int symbol, int count) { return static_cast<int>(common::SlotsTables::pay(symbol, count)); }

int PayTable::getWinType(int symbol, int count) { return common::SlotsTables::winType(getPayInfo(symbol, count)); }
