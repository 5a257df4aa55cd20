#include "DesktopPlatformBridge.h"
#include "SandboxStore.h"
#include "TemporaryFolder.h"
#include "core/Utility.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/testing/HeadlessHost.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <sys/stat.h>

namespace {

struct Answer {
    bool called = false;
    bool success = false;
    std::string data;
    std::string signature;
};
// The callback is a plain function with no context argument, so its result has to go through a
// global. It must be cleared before each purchase, because buy checks that nothing has answered
// yet.
Answer lastAnswer;

void recordAnswer(bool success, const char* data, const char* signature) {
    // Either text may come as null, and building a std::string from null is undefined.
    lastAnswer = {true, success, data ? data : "", signature ? signature : ""};
}

std::string decodeBase64Url(const std::string& text) {
    // Decoded bytes are fewer than the characters that encode them, so a buffer of the text's size
    // is enough; it is cut to the real length afterwards.
    std::string bytes(text.size(), '\0');
    size_t length = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                      &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    bytes.resize(length);
    return bytes;
}

class DesktopPlatformBridgeTest : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    test_support::TemporaryFolder folder{"lumora-desktop"};
    std::string previousWritable;

    void SetUp() override {
        // sodium_init returns 1 when the library is already set up, as it is from the second test
        // on, so only a negative result is a failure.
        ASSERT_GE(sodium_init(), 0);
        // The writable path is shared by the whole process. It is remembered here and put back in
        // TearDown, so later tests do not write into a folder that has been removed.
        previousWritable = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(folder.path());
        engine::UserDefault::getInstance().open(folder / "settings.db");
        lastAnswer = {};
    }
    void TearDown() override {
        // Closed while the folder still exists: the fixture's members, and with them the folder,
        // are destroyed only after TearDown.
        engine::UserDefault::getInstance().close();
        engine::FileUtils::getInstance().setWritablePath(previousWritable);
    }

    // A seed and its public half, as the server's key tool makes them.
    std::string writeKeyFile(unsigned char publicKey[crypto_sign_PUBLICKEYBYTES]) {
        // Only the seed goes into the file, since the whole key pair can be derived from it. Its
        // 32 bytes make 64 hex digits, and the buffer has one more place for the terminator.
        unsigned char seed[crypto_sign_SEEDBYTES];
        unsigned char secret[crypto_sign_SECRETKEYBYTES];
        randombytes_buf(seed, sizeof seed);
        crypto_sign_seed_keypair(publicKey, secret, seed);
        char hex[sizeof seed * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, seed, sizeof seed);
        const std::string file = folder / "store.key";
        std::ofstream(file) << hex << "\n";
        return file;
    }

    // Expects a cleared lastAnswer and an installed bridge. One frame must be enough to deliver
    // the answer.
    void buy(const std::string& product) {
        Utility::iabPurchase(product, "42", &recordAnswer);
        EXPECT_FALSE(lastAnswer.called) << "a store answers later, never inside the call";
        host.frame();
        ASSERT_TRUE(lastAnswer.called);
    }
};

TEST_F(DesktopPlatformBridgeTest, DeviceIdentityIsMadeOnceAndKeptPrivate) {
    const std::string first = DesktopPlatformBridge().getDeviceID();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(DesktopPlatformBridge().getDeviceID(), first) << "a new run reads the same identity";

    struct stat info {};
    ASSERT_EQ(stat((folder / "device-id").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // Damaged content must be replaced by a new identity, not handed out as it stands.
    std::ofstream(folder / "device-id") << "not an identity\n";
    const std::string replaced = DesktopPlatformBridge().getDeviceID();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, first);
}

TEST_F(DesktopPlatformBridgeTest, PurchaseIsSignedByTheStoreKeyAndSurvivesTheCallbackParser) {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    engine::UserDefault::getInstance().setStringForKey(DesktopPlatformBridge::kStoreKeyFileSetting,
                                                       writeKeyFile(publicKey));
    DesktopPlatformBridge bridge;
    PlatformBridge::setInstance(&bridge);
    buy("com.tarvolinqueste.lumora.monthcard25");
    // The bridge is a local object, so the shared pointer to it is cleared before it goes out of
    // scope.
    PlatformBridge::setInstance(nullptr);

    ASSERT_TRUE(lastAnswer.success);
    // The token is the data and the signature, each in URL-safe base64, joined by a dot. That
    // alphabet has no dot, so the first one found is the separator.
    const size_t dot = lastAnswer.data.find('.');
    ASSERT_NE(dot, std::string::npos);
    const std::string data = decodeBase64Url(lastAnswer.data.substr(0, dot));
    const std::string signature = decodeBase64Url(lastAnswer.data.substr(dot + 1));
    EXPECT_EQ(lastAnswer.data.substr(dot + 1), lastAnswer.signature);
    EXPECT_EQ(data.rfind("product=com.tarvolinqueste.lumora.monthcard25;order=SANDBOX-", 0), 0u) << data;
    EXPECT_NE(data.find(";payload=42"), std::string::npos) << "the buyer is signed into the purchase";
    ASSERT_EQ(signature.size(), crypto_sign_BYTES);
    // The signature covers the decoded bytes, not their base64 text.
    EXPECT_EQ(crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                          reinterpret_cast<const unsigned char*>(data.data()), data.size(), publicKey),
              0);
}

// A store without a key still answers, with success false, so the caller is not left waiting. The
// second round has a key file, but its text is not a seed.
TEST_F(DesktopPlatformBridgeTest, PurchaseFailsWithoutAUsableKey) {
    DesktopPlatformBridge bridge;
    PlatformBridge::setInstance(&bridge);
    buy("com.tarvolinqueste.lumora.gold1");
    EXPECT_FALSE(lastAnswer.success);

    std::ofstream(folder / "sandbox-store.key") << "too short\n";
    lastAnswer = {};
    buy("com.tarvolinqueste.lumora.gold1");
    EXPECT_FALSE(lastAnswer.success);
    PlatformBridge::setInstance(nullptr);
}

TEST(SandboxStore, TokensNeverHoldTheFieldSeparators) {
    const auto store = SandboxStore::fromSeedHex(std::string(64, 'a'));
    ASSERT_TRUE(store);
    // The inputs hold the separators themselves, and bytes outside ASCII, so the encoding has to
    // hide them.
    for (const char* product : {"a", "com.x:y,z", "\xE4\xB8\xAD"}) {
        const auto purchase = store->purchase(product, "o,r:d", 1700000000, "4,2:");
        EXPECT_EQ(purchase.token.find_first_of(",:"), std::string::npos) << product;
        EXPECT_EQ(purchase.signature.find_first_of(",:"), std::string::npos) << product;
    }
    // A seed must be 64 characters long and all hex: the first text is too short, the second has
    // the length but not the digits.
    EXPECT_FALSE(SandboxStore::fromSeedHex("abcd"));
    EXPECT_FALSE(SandboxStore::fromSeedHex(std::string(64, 'x')));
}

} // namespace
