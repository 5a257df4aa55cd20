/*
 * Turns a signed store token into gold, month-card days and VIP experience. One message brings the
 * bare token in its product field, the other a wrapped token with a checksum. Both handlers pass
 * the token to credit, which checks the purchase and its player, then writes the order row and the
 * grants in one transaction. The handlers choose the client's reply from the outcome alone; the
 * reason for a refusal goes to the log.
 */
#include "server/services/PurchaseService.h"

#include "common/Checksum.h"
#include "common/ResultCodes.h"
#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/core/PurchaseVerifier.h"
#include "server/data/Database.h"
#include "server/data/Ledger.h"
#include "server/data/MonthCards.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"

#include "PB/message.pb.h"

#include <array>
#include <string_view>

namespace server {

namespace {

// A zero in gold or monthCardDays means the product grants none of it, and credit skips that step.
struct Product {
    std::string_view id;
    std::int32_t gold;
    std::int32_t monthCardDays;
    // What a purchase adds to the VIP experience: one point per gold, a fixed amount for the card.
    std::int32_t vipExperience;
};

// The id has to equal the product named in the verified purchase exactly; a token for an id not
// listed here is refused even if it verifies.
constexpr std::array<Product, 5> kProducts = {{
    {"com.tarvolinqueste.lumora.monthcard25", 0, 30, 250},
    {"com.tarvolinqueste.lumora.gold60", 60, 0, 60},
    {"com.tarvolinqueste.lumora.gold300", 300, 0, 300},
    {"com.tarvolinqueste.lumora.gold1280", 1280, 0, 1280},
    {"com.tarvolinqueste.lumora.gold6480", 6480, 0, 6480},
}};

const Product* findProduct(std::string_view id) {
    for (const Product& product : kProducts) {
        if (product.id == id)
            return &product;
    }
    return nullptr;
}

constexpr std::string_view kReceiptPrefix = "{\"receipt-data\":\"";
constexpr std::string_view kReceiptSuffix = "\"}";

// The token inside the client's receipt wrapper; empty when the wrapper is not that.
std::string_view unwrapReceipt(std::string_view receipt) {
    // The prefix is 17 characters and the suffix 2, so a receipt needs at least 20. The strict
    // comparison keeps both substr calls in range, stops prefix and suffix from overlapping and
    // guarantees a token of at least one character.
    const bool wrapped = receipt.size() > kReceiptPrefix.size() + kReceiptSuffix.size() &&
                         receipt.substr(0, kReceiptPrefix.size()) == kReceiptPrefix &&
                         receipt.substr(receipt.size() - kReceiptSuffix.size()) == kReceiptSuffix;
    if (!wrapped)
        return {};
    // The result is a view into the caller's receipt, valid only as long as that buffer is.
    return receipt.substr(kReceiptPrefix.size(), receipt.size() - kReceiptPrefix.size() - kReceiptSuffix.size());
}

} // namespace

PurchaseService::PurchaseService(Router& router, Database& database, Ledger& ledger, MonthCards& monthCards,
                                 const PurchaseVerifier& verifier, const Clock& clock)
    : _database(database), _ledger(ledger), _monthCards(monthCards), _verifier(verifier), _clock(clock) {
    // The handlers capture this, so the service must outlive any dispatch through the router.
    router.on(MessageId{ID1_CG_SHOP, ID2_C2G_GOOGLE_IAB}, [this](Client& c, const Packet& p) { inAppPurchase(c, p); });
    router.on(MessageId{ID1_CG_SHOP, ID2_C2G_RECHARGE_VERIFY},
              [this](Client& c, const Packet& p) { verifyReceipt(c, p); });
}

PurchaseService::Outcome PurchaseService::credit(Client& client, const Packet& packet, const std::string& token) {
    if (!_verifier.configured()) {
        Request::refuse(client, packet, "no store key configured");
        return Outcome::Refused;
    }
    const std::optional<PurchaseVerifier::Purchase> purchase = _verifier.verify(token);
    // Null for a failed verification as well as for an unlisted id, so getting past the next check
    // also proves that purchase holds a value.
    const Product* product = purchase ? findProduct(purchase->product) : nullptr;
    if (!product) {
        Request::refuse(client, packet, "purchase not signed by the store, or unknown product");
        return Outcome::Refused;
    }
    const std::int32_t uid = client.uid();
    // The payload must be the player's uid in plain decimal: uid 100001 needs exactly "100001".
    if (purchase->payload != std::to_string(uid)) {
        Request::refuse(client, packet, "purchase bound to another player");
        return Outcome::Refused;
    }
    bool replayed = false;
    const bool credited = _database.transaction([&] {
        // The order row goes in before any grant, so an order that breaks a constraint ends here
        // without touching gold, card or experience.
        auto record = _database.prepare("INSERT INTO purchases (order_id, uid, product, at) VALUES (?1, ?2, ?3, ?4)");
        if (!record.bindText(1, purchase->order).bind(2, uid).bindText(3, product->id).bind(4, _clock.now()).run()) {
            replayed = record.brokeConstraint();
            return false;
        }
        // For gold300 this adds 300 gold, skips the card and adds 300 experience; for monthcard25
        // it skips the gold, extends the card by 30 days and adds 250. The first step that fails
        // stops the rest.
        return (product->gold == 0 || _ledger.addGold(uid, product->gold)) &&
               (product->monthCardDays == 0 || _monthCards.extend(uid, product->monthCardDays)) &&
               _ledger.addVipExperience(uid, product->vipExperience);
    });
    if (!credited) {
        Request::refuse(client, packet, replayed ? "order already credited" : "database failure");
        return Outcome::Refused;
    }
    Log::line("%s: credited %.*s", client.describe().c_str(), static_cast<int>(product->id.size()), product->id.data());
    return Outcome::Credited;
}

// The store's token arrives in the product field: the desktop billing hands the client the
// signed token where a phone store hands it the product.
void PurchaseService::inAppPurchase(Client& client, const Packet& packet) {
    msg_c2g_google_iab request;
    if (!Request::parse(client, packet, request))
        return;
    const Outcome outcome = credit(client, packet, request.productid());
    client.send(MessageId{ID1_CG_SHOP, ID2_G2C_GOOGLE_IAB},
                outcome == Outcome::Credited ? common::code::kPurchaseCredited : common::code::kPurchaseRefused);
}

void PurchaseService::verifyReceipt(Client& client, const Packet& packet) {
    msg_c2g_recharge_receipt request;
    if (!Request::parse(client, packet, request))
        return;
    const std::string token(unwrapReceipt(request.receipt()));
    // The checksum covers the unwrapped token, not the JSON around it. A bad wrapper yields an
    // empty token and is refused before the checksum is computed.
    if (token.empty() || common::Checksum::checkSum(token) != request.crc()) {
        Request::refuse(client, packet, "receipt wrapper or checksum wrong");
        client.send(MessageId{ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY}, common::code::kReceiptRefused);
        return;
    }
    if (credit(client, packet, token) != Outcome::Credited) {
        client.send(MessageId{ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY}, common::code::kReceiptRefused);
        return;
    }
    msg_g2c_recharge_verify reply;
    reply.set_crc(request.crc());
    client.send(MessageId{ID1_CG_SHOP, ID2_G2C_RECHARGE_VERIFY}, common::code::kReceiptAccepted, &reply);
}

} // namespace server
