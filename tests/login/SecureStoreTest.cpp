/*
 * These tests check that a protected text opens only when unaltered and under the key it was
 * sealed with, and that nothing is protected without a usable key. The key lives in a file in the
 * writable folder, so pointing the shared store at another folder stands for another user.
 */
#include "LoginTestSupport.h"
#include "TemporaryFolder.h"

#include "engine/io/SecureStore.h"

#include <sys/stat.h>

namespace login_test {
namespace {

using engine::SecureStore;
using test_support::TemporaryFolder;

class SecureStoreTest : public ::testing::Test {
protected:
    SecureStoreTest() { useFolder(first); }
    // This body runs before the folder members are destroyed, so the writable path never names a
    // deleted folder.
    ~SecureStoreTest() override { engine::FileUtils::getInstance().setWritablePath(""); }

    static void useFolder(const TemporaryFolder& folder) {
        engine::FileUtils::getInstance().setWritablePath(folder.path() + "/");
    }
    std::string keyFile() const { return first.path() + "/" + SecureStore::kKeyFileName; }

    SecureStore& store = SecureStore::getInstance();
    TemporaryFolder first{"lumora-login"};
    TemporaryFolder second{"lumora-login"};
};

TEST_F(SecureStoreTest, AProtectedTextOpensOnlyUnchangedAndUnderItsOwnKey) {
    const auto sealed = store.protect("open sesame");
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(SecureStore::isProtected(*sealed));
    EXPECT_EQ(sealed->find("open sesame"), std::string::npos);
    EXPECT_NE(store.protect("open sesame"), sealed) << "every protection takes a fresh nonce";
    EXPECT_EQ(store.unprotect(*sealed), "open sesame");
    EXPECT_EQ(store.unprotect(*store.protect("")), "");

    std::string altered = *sealed;
    // Base64 padding takes at most two characters, so the third from the end carries data.
    // Choosing between A and B guarantees a real change.
    altered[altered.size() - 3] = altered[altered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(store.unprotect(altered), std::nullopt);
    // Four characters are one whole base64 group: the rest still decodes and has to be rejected
    // for its content.
    EXPECT_EQ(store.unprotect(sealed->substr(0, sealed->size() - 4)), std::nullopt);
    EXPECT_EQ(store.unprotect("open sesame"), std::nullopt);
    EXPECT_EQ(store.unprotect(std::string(SecureStore::kPrefix) + "!!not base64!!"), std::nullopt);

    useFolder(second);
    EXPECT_EQ(store.unprotect(*sealed), std::nullopt) << "another user's key";
    useFolder(first);
    EXPECT_EQ(store.unprotect(*sealed), "open sesame") << "the key file kept the key";
}

TEST_F(SecureStoreTest, TheKeyFileIsMadeOnFirstUseForItsOwnerOnly) {
    EXPECT_FALSE(std::filesystem::exists(keyFile()));
    ASSERT_TRUE(store.protect("x"));
    struct stat info {};
    ASSERT_EQ(stat(keyFile().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    const std::string key = fileBytes(keyFile());
    // Leaving the folder and returning must not replace its key, or everything sealed earlier
    // would be lost.
    useFolder(second);
    useFolder(first);
    ASSERT_TRUE(store.protect("y"));
    EXPECT_EQ(fileBytes(keyFile()), key);
}

TEST_F(SecureStoreTest, WithoutAPlaceForTheKeyNothingIsProtected) {
    engine::FileUtils::getInstance().setWritablePath("");
    EXPECT_EQ(store.protect("secret"), std::nullopt);
}

TEST_F(SecureStoreTest, AKeyFileOfTheWrongSizeIsNotUsed) {
    // The temporary stream closes at the end of the statement, so its five bytes are on disk
    // before the key is looked for.
    std::ofstream(keyFile()) << "short";
    EXPECT_EQ(store.protect("secret"), std::nullopt);
}

} // namespace
} // namespace login_test
