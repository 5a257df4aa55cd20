/*
 * Buys products with signed tokens and checks when the server credits them. SetUp has the server
 * program write a key pair and loads the private half into the store, which signs tokens the way
 * the client's billing does. It starts no server: a test calls startWithKey(), or startServer() to
 * run without a key. Refusals are judged by the reply code and then by the player's gold, which
 * must not have moved.
 */
#include "ServerTest.h"

#include "SandboxStore.h"
#include "common/Checksum.h"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>

namespace {

constexpr const char* kGold60 = "com.tarvolinqueste.lumora.gold60";
constexpr const char* kMonthCard = "com.tarvolinqueste.lumora.monthcard25";

class PurchaseTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        ASSERT_EQ(ServerProcess::runCommand({"--make-store-keys", keyFolder().string()}), 0);
        store = SandboxStore::fromKeyFile((keyFolder() / "sandbox-store.key").string());
        ASSERT_TRUE(store) << "the client's billing reads the key the server wrote";
    }

    std::filesystem::path keyFolder() const { return folder / "keys"; }
    void startWithKey() { startServer({"--store-public-key", (keyFolder() / "sandbox-store.pub").string()}); }

    // The token ties a product and an order number to the buyer's uid, so a test can vary one of
    // them and keep the signature valid.
    std::string token(const std::string& product, const std::string& order, const Player& buyer) const {
        return store->purchase(product, order, 1700000000, std::to_string(buyer.uid)).token;
    }

    std::uint16_t purchase(Player& player, const std::string& productField) {
        msg_c2g_google_iab request;
        // The whole signed token travels in the product field; a bare product name there is
        // refused.
        request.set_productid(productField);
        return ask(player, 5, 5, 0, &request, 6).code;
    }

    // Empty until SetUp has made the key file, since there is no store without a key.
    std::optional<SandboxStore> store;
};

TEST_F(PurchaseTest, TheKeyToolWritesAPrivateSeedAndItsPublicKey) {
    struct stat secret {};
    ASSERT_EQ(stat((keyFolder() / "sandbox-store.key").c_str(), &secret), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(secret.st_mode & 0777, 0600);
    std::string seedHex;
    std::string publicHex;
    std::getline(std::ifstream(keyFolder() / "sandbox-store.key"), seedHex);
    std::getline(std::ifstream(keyFolder() / "sandbox-store.pub"), publicHex);
    // 64 hex digits are 32 bytes, the size of an Ed25519 seed and of its public key.
    ASSERT_EQ(seedHex.size(), 64u);
    ASSERT_EQ(publicHex.size(), 64u);

    unsigned char seed[crypto_sign_SEEDBYTES];
    unsigned char derived[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    ASSERT_EQ(sodium_hex2bin(seed, sizeof seed, seedHex.data(), seedHex.size(), nullptr, nullptr, nullptr), 0);
    // The public key follows from the seed, so deriving it again proves that the two files belong
    // together.
    crypto_sign_seed_keypair(derived, secretKey, seed);
    // Two digits for each byte, plus one for the terminating zero that sodium_bin2hex writes.
    char derivedHex[sizeof derived * 2 + 1];
    sodium_bin2hex(derivedHex, sizeof derivedHex, derived, sizeof derived);
    EXPECT_EQ(publicHex, derivedHex);
}

TEST_F(PurchaseTest, SignedPurchasesAreCreditedOncePerOrder) {
    startWithKey();
    Player ann = join("device-ann");

    ASSERT_EQ(purchase(ann, token(kGold60, "order-1", ann)), 44);
    EXPECT_EQ(userInfo(ann, ann.uid).gold(), 50 + 60);
    EXPECT_EQ(purchase(ann, token(kGold60, "order-1", ann)), 45) << "an order is credited once";
    Player bob = join("device-bob");
    // This token is signed for Bob himself, so the used order number is the only reason to refuse
    // it.
    EXPECT_EQ(purchase(bob, token(kGold60, "order-1", bob)), 45) << "also for another player";
    EXPECT_EQ(purchase(bob, token(kGold60, "order-9", ann)), 45) << "a purchase bound to Ann is not Bob's";
    ASSERT_EQ(purchase(ann, token(kGold60, "order-2", ann)), 44);

    const std::string good = token(kGold60, "order-3", ann);
    std::string tampered = good;
    // Swapping to B when the character is already A makes sure that the token really changes.
    tampered[3] = tampered[3] == 'A' ? 'B' : 'A';
    const auto otherStore = SandboxStore::fromSeedHex(std::string(64, '7'));
    // In turn: a changed token, a valid one signed with another key, a properly signed but unknown
    // product, a token cut off at its dot, a bare product name and nothing at all.
    const std::string cases[] = {
        tampered,
        otherStore->purchase(kGold60, "order-4", 1700000000, std::to_string(ann.uid)).token,
        token("com.tarvolinqueste.lumora.gold999999", "order-5", ann),
        good.substr(0, good.find('.')),
        kGold60,
        "",
    };
    for (const std::string& forged : cases)
        EXPECT_EQ(purchase(ann, forged), 45) << forged;

    const msg_user_info info = userInfo(ann, ann.uid);
    // Only order-1 and order-2 were credited to Ann: 50 + 2 * 60 = 170 gold.
    EXPECT_EQ(info.gold(), 50 + 2 * 60);
    EXPECT_EQ(info.vip_level(), 1) << "120 VIP experience pass the first threshold of 100";
    EXPECT_EQ(info.vip_exp(), 20);
}

TEST_F(PurchaseTest, PurchasesAreRefusedWhenNoStoreKeyIsConfigured) {
    startServer();
    Player ann = join("device-ann");
    // The token is properly signed, so the refusal comes from the missing key: without one the
    // server accepts nothing instead of skipping the check.
    EXPECT_EQ(purchase(ann, token(kGold60, "order-1", ann)), 45);
    EXPECT_EQ(userInfo(ann, ann.uid).gold(), 50);
}

TEST_F(PurchaseTest, AMonthCardPurchaseOpensTheMonthCard) {
    startWithKey();
    Player ann = join("device-ann");
    const ServerPacket none = ask(ann, 14, 1, 0, nullptr, 2);
    EXPECT_EQ(none.code, 71);

    ASSERT_EQ(purchase(ann, token(kMonthCard, "card-1", ann)), 44);
    const ServerPacket card = ask(ann, 14, 1, 0, nullptr, 2);
    EXPECT_EQ(card.code, 70);
    const auto info = card.as<msg_g2c_monthcard_info>();
    // Whole days, rounded down: one second after a 30-day card is bought, 2591999 / 86400 gives
    // 29, so both 29 and 30 are right.
    const std::int64_t daysLeft = (static_cast<std::int64_t>(info.expiredtime()) - std::time(nullptr)) / 86400;
    EXPECT_GE(daysLeft, 29);
    EXPECT_LE(daysLeft, 30);
    EXPECT_EQ(info.isgottoday(), 0u);
}

TEST_F(PurchaseTest, ReceiptsAreCheckedByChecksumAndSignature) {
    startWithKey();
    Player ann = join("device-ann");
    const auto verify = [&](const std::string& receipt, std::uint32_t crc) {
        msg_c2g_recharge_receipt request;
        request.set_crc(crc);
        // The checksum covers the token alone, not the JSON text wrapped around it here.
        request.set_receipt("{\"receipt-data\":\"" + receipt + "\"}");
        return ask(ann, 5, 1, 0, &request, 2);
    };
    const std::string receipt = token(kGold60, "receipt-1", ann);
    const ServerPacket accepted = verify(receipt, common::Checksum::checkSum(receipt));
    ASSERT_EQ(accepted.code, 36);
    EXPECT_EQ(accepted.as<msg_g2c_recharge_verify>().crc(), common::Checksum::checkSum(receipt));
    EXPECT_EQ(verify(receipt, common::Checksum::checkSum(receipt)).code, 37) << "replayed";
    const std::string other = token(kGold60, "receipt-2", ann);
    // Flipping the lowest bit always gives a different checksum, and receipt-2 is unused and well
    // signed, so nothing else can cause the refusal.
    EXPECT_EQ(verify(other, common::Checksum::checkSum(other) ^ 1).code, 37) << "checksum of something else";
    EXPECT_EQ(userInfo(ann, ann.uid).gold(), 50 + 60);
}

} // namespace
