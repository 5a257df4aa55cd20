/*
 * Sells gifts: finds the receivers, records one gift for each, takes the payment and raises the
 * buyer's achievement, all in one transaction. The list of receivers is built once and then sets
 * the price, the progress and the notices, so these agree even if the room changes. After the
 * purchase the buyer gets one reply, and announce turns that reply into a notice for each receiver
 * and the room around that receiver. The same message id serves the failure, the reply and the
 * notice; the result code tells them apart.
 */
#include "server/services/GiftService.h"

#include "common/ItemCatalogue.h"
#include "common/ResultCodes.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Gifts.h"
#include "server/data/Ledger.h"
#include "server/rooms/RoomService.h"
#include "server/services/AchievementService.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <set>

namespace server {

GiftService::GiftService(Router& router, Database& database, Accounts& accounts, Ledger& ledger, Gifts& gifts,
                         AchievementService& achievements, const RoomService& rooms, Sessions& sessions,
                         const common::ItemCatalogue& items)
    : _database(database), _accounts(accounts), _ledger(ledger), _gifts(gifts), _achievements(achievements),
      _rooms(rooms), _sessions(sessions), _items(items) {
    router.on(MessageId{ID1_CG, ID2_C2G_GIVE_GIFT_REQ}, [this](Client& c, const Packet& p) { give(c, p); });
}

// The named player, or everyone else seated in the buyer's room; empty when nobody qualifies.
std::vector<std::int32_t> GiftService::receivers(const Client& client, const msg_c2g_give_gift_req& request) const {
    // A named player need not be in the buyer's room, but must exist and must not be the buyer.
    // Without a name, a buyer who is in no room ends up with an empty list, which give refuses.
    if (request.has_playerid()) {
        const auto uid = static_cast<std::int32_t>(request.playerid());
        if (uid == client.uid() || !_accounts.exists(uid))
            return {};
        return {uid};
    }
    std::vector<std::int32_t> everyone;
    if (const Room* room = _rooms.roomOf(client.uid())) {
        for (const auto& [seat, uid] : room->seats()) {
            // Bots have no account to hand a gift to.
            if (uid != client.uid() && !TableContext::isBot(uid))
                everyone.push_back(uid);
        }
    }
    return everyone;
}

// Takes the price of count gifts in one booking. Chips win when the item has a chip price; gold is
// used only otherwise, and an item with neither price cannot be bought. At 500 chips for 3
// receivers the ledger is asked for -1500. A product too large for 64 bits returns false before
// the ledger is called.
bool GiftService::pay(std::int32_t uid, std::int32_t itemId, std::int64_t count) {
    Item item;
    if (!_items.getItem(itemId, item))
        return false;
    std::int64_t price = 0;
    if (item.chipPrice > 0)
        return !__builtin_mul_overflow(item.chipPrice, count, &price) && _ledger.addChips(uid, -price);
    return item.goldPrice > 0 && !__builtin_mul_overflow(std::int64_t{item.goldPrice}, count, &price) &&
           _ledger.addGold(uid, -price);
}

void GiftService::give(Client& client, const Packet& packet) {
    msg_c2g_give_gift_req request;
    if (!Request::parse(client, packet, request))
        return;
    const auto itemId = static_cast<std::int32_t>(request.giftid());
    const std::vector<std::int32_t> to = receivers(client, request);
    const std::optional<PlayerRecord> buyer = _accounts.find(client.uid());
    // The checks come first, so no transaction starts without a receiver and a buyer record. Any
    // false inside fails the whole purchase: gifts recorded before a failed payment must not
    // remain.
    const bool bought = !to.empty() && buyer && _database.transaction([&] {
        for (const std::int32_t receiver : to) {
            if (!_gifts.record(client.uid(), receiver, itemId))
                return false;
        }
        // Each receiver counts as one gift: a room with 4 others costs four times the price and
        // adds 4 to the progress.
        const auto count = static_cast<std::int64_t>(to.size());
        return pay(client.uid(), itemId, count) &&
               _achievements.addProgress(client.uid(), AchievementService::kOtherType,
                                         AchievementService::kGiftsGivenSubtype, count);
    });
    if (!bought) {
        Request::refuse(client, packet, "no receiver, unknown gift or not enough to pay");
        client.send(MessageId{ID1_CG, ID2_G2C_GIVE_GIFT_RES}, common::code::kGiftFailed);
        return;
    }
    msg_g2c_give_gift_res gift;
    gift.set_frompid(static_cast<std::uint32_t>(buyer->uid));
    gift.set_frompface(static_cast<std::uint32_t>(buyer->face));
    gift.set_frompnick(buyer->nickname);
    gift.set_frompsex(static_cast<std::uint32_t>(buyer->sex));
    gift.set_giftid(request.giftid());
    // For a gift to the whole room the buyer's reply names no receiver; the notices do.
    if (request.has_playerid())
        gift.set_topid(request.playerid());
    client.send(MessageId{ID1_CG, ID2_G2C_GIVE_GIFT_RES}, common::code::kGiftBought, &gift);
    for (const std::int32_t receiver : to)
        announce(gift, receiver);
}

void GiftService::announce(const msg_g2c_give_gift_res& bought, std::int32_t receiver) {
    msg_g2c_give_gift_res notice = bought;
    notice.set_topid(static_cast<std::uint32_t>(receiver));
    // Starting with the receiver reaches a player who is in no room, and the set keeps a seated
    // one from hearing it twice. If a buyer treats 3 others at the same table, each of the four
    // players gets 3 notices, one per receiver.
    std::set<std::int32_t> audience{receiver};
    if (const Room* room = _rooms.roomOf(receiver)) {
        for (const auto& [seat, uid] : room->seats())
            audience.insert(uid);
    }
    for (const std::int32_t uid : audience)
        _sessions.send(uid, MessageId{ID1_CG, ID2_G2C_GIVE_GIFT_RES}, common::code::kGiftHandedOver, &notice);
}

} // namespace server
