// Sections: the free-chips store, capacity upgrades, chip packages.
#include "server/services/EconomyService.h"

#include "common/GameConfig.h"
#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"

#include "PB/message.pb.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
// Longer than any store takes to fill; keeps the products below far from overflowing.
constexpr std::int64_t kMaxFillSeconds = std::int64_t{10} * 365 * 24 * kSecondsPerHour;
constexpr std::int32_t kMaxPackages = 100;

// The rate the lobby shows: the VIP level's hourly chips, plus the level, plus 99.
std::int64_t chipsPerHour(const PlayerRecord& player) {
    // A negative level counts as 0. With 200 hourly VIP chips and level 5 the rate is 200 + 5 + 99
    // = 304. The rate must stay above zero because fillStartFor divides by it.
    return common::GameConfig::vipFreeChipsPerHour(player.vipLevel) + std::max(player.level, 0) + 99;
}

// The fill start at which the store holds `chips` now.
std::int64_t fillStartFor(std::int64_t chips, std::int64_t perHour, std::int64_t now) {
    // The division rounds up because storedChips rounds down. For 10 chips at 104 an hour, 36000 /
    // 104 is 346.15, so the start lies 347 seconds back and storedChips gives 10 again; 346
    // seconds would give only 9.
    return now - (chips * kSecondsPerHour + perHour - 1) / perHour;
}

} // namespace

EconomyService::EconomyService(Router& router, Database& database, Accounts& accounts, Ledger& ledger,
                               const Clock& clock)
    : _database(database), _accounts(accounts), _ledger(ledger), _clock(clock) {
    router.on(MessageId{ID1_CG, ID2_C2G_GET_FREE_CHIPS}, [this](Client& c, const Packet& p) { freeChips(c, p); });
    router.on(MessageId{ID1_CG, ID2_C2G_UPGRADE_FREE_CHIPS_CAPACITY},
              [this](Client& c, const Packet& p) { upgradeCapacity(c, p); });
    router.on(MessageId{ID1_CG_SHOP, ID2_C2G_BUY}, [this](Client& c, const Packet& p) { buy(c, p); });
}

// ---- the free-chips store ----

std::int64_t EconomyService::storedChips(const PlayerRecord& player) const {
    // A fill start in the future counts as no time elapsed, so the store never shows a negative
    // amount on that account.
    const std::int64_t elapsed = std::clamp<std::int64_t>(_clock.now() - player.freeSince, 0, kMaxFillSeconds);
    // Multiplying before dividing keeps the fraction of an hour: 90 seconds at 104 an hour give
    // 9360 / 3600 = 2 chips, whereas 90 / 3600 alone would already be 0. The capacity caps the
    // result.
    return std::min(player.capacity, elapsed * chipsPerHour(player) / kSecondsPerHour);
}

// Computes the chips from the record it is given, so after a change to the player's row the caller
// has to pass a newly read one.
void EconomyService::sendStoreState(Client& client, const PlayerRecord& player) {
    msg_g2c_get_free_chips state;
    state.set_capacity(player.capacity);
    state.set_chips(storedChips(player));
    client.send(MessageId{ID1_CG, ID2_G2C_GET_FREE_CHIPS}, common::code::kFreeChipsState, &state);
}

// Code 11 asks for the store's state, 12 collects it.
void EconomyService::freeChips(Client& client, const Packet& packet) {
    const std::optional<PlayerRecord> player = _accounts.find(client.uid());
    if (!player)
        return;
    if (packet.code == common::code::kFreeChipsState) {
        sendStoreState(client, *player);
        return;
    }
    if (packet.code == common::code::kFreeChipsCollect) {
        collect(client, packet, *player);
        return;
    }
    Request::refuse(client, packet, "unknown free-chips request");
}

void EconomyService::collect(Client& client, const Packet& packet, const PlayerRecord& player) {
    // The amount is worked out once, and the same number is credited and reported, however long
    // the transaction takes.
    const std::int64_t chips = storedChips(player);
    if (chips <= 0) {
        Request::refuse(client, packet, "nothing to collect");
        sendStoreState(client, player);
        return;
    }
    const std::int64_t now = _clock.now();
    const bool collected = _database.transaction([&] {
        auto restart = _database.prepare("UPDATE players SET free_since = ?1 WHERE uid = ?2");
        // The credit and the restart belong in one transaction: a credit alone would let the same
        // chips be collected again, a restart alone would lose them. A started fraction of a chip
        // is dropped by the restart.
        return _ledger.addChips(player.uid, chips) && restart.bind(1, now).bind(2, player.uid).run();
    });
    if (!collected) {
        Request::refuse(client, packet, "database failure");
        sendStoreState(client, player);
        return;
    }
    msg_g2c_get_free_chips result;
    result.set_capacity(player.capacity);
    // Under the collect code this field carries the amount just paid out, not what the store holds
    // now.
    result.set_chips(chips);
    client.send(MessageId{ID1_CG, ID2_G2C_GET_FREE_CHIPS}, common::code::kFreeChipsCollect, &result);
}

// ---- capacity upgrades ----

// What the store holds stays in it: the fill start moves so that the larger capacity does not
// pour in the chips that the smaller one had turned away.
void EconomyService::upgradeCapacity(Client& client, const Packet& packet) {
    std::optional<PlayerRecord> player = _accounts.find(client.uid());
    if (!player)
        return;
    std::int32_t step = 0;
    std::int32_t nextCapacity = 0;
    std::int32_t needGold = 0;
    // The capacity is stored in 64 bits but the table takes 32, so the range is tested before the
    // cast; a larger value counts as off the table.
    const bool known = player->capacity <= INT32_MAX &&
                       common::GameConfig::getUpgradeCapacityInfo(static_cast<std::int32_t>(player->capacity), step,
                                                                  nextCapacity, needGold);
    // Stays null only when the upgrade may go ahead. The order of the cases matters: needGold
    // means something only for a known capacity, and a cost of 0 marks the last step, which must
    // be caught before the gold is compared.
    const char* refusal = nullptr;
    std::uint16_t code = common::code::kNone;
    if (!known) {
        refusal = "capacity off the table";
        code = common::code::kUpgradeFailed;
    } else if (needGold == 0) {
        refusal = "capacity at its maximum";
        code = common::code::kCapacityAtMaximum;
    } else if (player->gold < needGold) {
        refusal = "gold insufficient";
        code = common::code::kUpgradeGoldShort;
    }
    if (refusal) {
        Request::refuse(client, packet, refusal);
        client.send(MessageId{ID1_CG, ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY}, code);
        return;
    }
    // Worked out with the old capacity, before the row changes. A full store of 1000 chips at 100
    // an hour gets a start 36000 seconds back, however many days it had been full.
    const std::int64_t fillStart = fillStartFor(storedChips(*player), chipsPerHour(*player), _clock.now());
    const bool upgraded = _database.transaction([&] {
        auto update = _database.prepare("UPDATE players SET capacity = ?1, free_since = ?2 WHERE uid = ?3");
        // Gold and capacity change together or not at all. When the charge fails, the update is
        // not run.
        return _ledger.addGold(player->uid, -needGold) &&
               update.bind(1, nextCapacity).bind(2, fillStart).bind(3, player->uid).run();
    });
    if (!upgraded) {
        Request::refuse(client, packet, "database failure");
        client.send(MessageId{ID1_CG, ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY}, common::code::kUpgradeFailed);
        return;
    }
    client.send(MessageId{ID1_CG, ID2_G2C_UPGRADE_FREE_CHIPS_CAPACITY}, common::code::kCapacityUpgraded);
    // The local record still has the old capacity and fill start, so it is read again before the
    // new state is shown.
    player = _accounts.find(client.uid());
    if (player)
        sendStoreState(client, *player);
}

// ---- chip packages ----

// A package of chips costs its gold price and gives what that gold is worth in chips.
void EconomyService::buy(Client& client, const Packet& packet) {
    msg_c2g_buy request;
    if (!Request::parse(client, packet, request))
        return;
    // A price of zero or less stands for an item that is not sold, which also rules out free or
    // negative purchases.
    const std::int32_t price = common::GameConfig::itemPrice(request.item_id());
    if (price <= 0) {
        Request::refuse(client, packet, "no such item");
        client.send(MessageId{ID1_CG_SHOP, ID2_G2C_BUY}, common::code::kItemUnknown);
        return;
    }
    if (request.count() < 1 || request.count() > kMaxPackages) {
        Request::refuse(client, packet, "bad count");
        client.send(MessageId{ID1_CG_SHOP, ID2_G2C_BUY}, common::code::kBuyFailed);
        return;
    }
    // The price is widened before multiplying; even the largest 32-bit price times 100 packages
    // fits easily into 64 bits.
    const std::int64_t gold = std::int64_t{price} * request.count();
    // The chips are worked out for one package and then multiplied, so each package in a larger
    // order gives the same as one bought alone.
    const std::int64_t chips = common::GameConfig::fortune(0, price) * request.count();
    // Checked ahead of the transaction so that a lack of gold gets its own reply code instead of
    // the general failure.
    const std::optional<std::int64_t> held = _ledger.gold(client.uid());
    if (!held || *held < gold) {
        Request::refuse(client, packet, "gold insufficient");
        client.send(MessageId{ID1_CG_SHOP, ID2_G2C_BUY}, common::code::kBuyGoldShort);
        return;
    }
    // The gold is taken first, and the chips are credited only if that succeeded; a failure of
    // either one undoes both.
    const bool bought = _database.transaction(
        [&] { return _ledger.addGold(client.uid(), -gold) && _ledger.addChips(client.uid(), chips); });
    if (!bought) {
        Request::refuse(client, packet, "database failure");
        client.send(MessageId{ID1_CG_SHOP, ID2_G2C_BUY}, common::code::kBuyFailed);
        return;
    }
    client.send(MessageId{ID1_CG_SHOP, ID2_G2C_BUY}, common::code::kItemBought);
}

} // namespace server
