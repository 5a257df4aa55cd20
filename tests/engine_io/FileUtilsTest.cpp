/*
 * Checks how FileUtils resolves names through its search paths, reads files as text or bytes, and
 * chooses and creates the writable folder. The fixture builds folders a and b whose files share
 * names but differ in content, so the text that comes back tells which folder was used. FileUtils
 * is one shared object, so the fixture saves its search paths and writable path first and restores
 * them after each test.
 */
#include "engine/io/FileUtils.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TestSupport.h"

using engine::FileUtils;
using engine_io_test::ScopedEnv;
using engine_io_test::writeFile;
using test_support::TemporaryFolder;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so files must stay declared above
    // the saved fields that are read through it.
    FileUtilsTest() : _savedPaths(files.getSearchPaths()), _savedWritable(files.getWritablePath()) {
        writeFile(root / "a/shared.txt", "from a");
        writeFile(root / "a/sub/deep.txt", "deep in a");
        std::filesystem::create_directories(root / "a/dir.txt");
        writeFile(root / "b/shared.txt", "from b");
        writeFile(root / "b/only_b.txt", "only in b");
        writeFile(root / "b/dir.txt", "file in b");
    }
    ~FileUtilsTest() override {
        // This body runs before the members are destroyed, so the shared object no longer points
        // into the temporary folder when root ends.
        files.setSearchPaths(_savedPaths);
        files.setWritablePath(_savedWritable);
    }

    FileUtils& files = FileUtils::getInstance();
    TemporaryFolder root{"lumora-io"};

private:
    std::vector<std::string> _savedPaths;
    std::string _savedWritable;
};

TEST_F(FileUtilsTest, RelativeNamesResolveThroughSearchPathsInOrder) {
    // A null foundIn means the name must not resolve; the expected path, text and bytes are then
    // empty.
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        const char* name;
        const char* foundIn;
        const char* text;
    };
    const Case cases[] = {
        {"the first path wins", {"a", "b"}, "shared.txt", "a", "from a"},
        {"reversed order", {"b", "a"}, "shared.txt", "b", "from b"},
        {"a later path fills in", {"a", "b"}, "only_b.txt", "b", "only in b"},
        {"a folder of that name is skipped", {"a", "b"}, "dir.txt", "b", "file in b"},
        {"a name with a subfolder", {"b", "a"}, "sub/deep.txt", "a", "deep in a"},
        {"a search path with a trailing slash", {"a/"}, "shared.txt", "a/", "from a"},
        {"missing everywhere", {"a", "b"}, "none.txt", nullptr, ""},
        {"the empty name", {"a", "b"}, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        for (const std::string& folder : c.folders)
            paths.push_back(root / folder);
        files.setSearchPaths(paths);

        // Joining as a path adds a slash only where one is needed, so the folder "a/" leads to
        // a/shared.txt and not a//shared.txt.
        const std::string expectedPath = c.foundIn ? (std::filesystem::path(root / c.foundIn) / c.name).string() : "";
        EXPECT_EQ(files.fullPathForFilename(c.name), expectedPath);
        EXPECT_EQ(files.isFileExist(c.name), c.foundIn != nullptr);
        EXPECT_EQ(files.getStringFromFile(c.name), c.text);
        const std::string text = c.text;
        EXPECT_EQ(files.getDataFromFile(c.name), std::vector<unsigned char>(text.begin(), text.end()));
    }
}

TEST_F(FileUtilsTest, AddSearchPathPutsThePathFrontOrBack) {
    files.setSearchPaths({root / "b"});
    files.addSearchPath(root / "a");
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from b");

    // With true the path goes to the front, without it to the back. Adding a path that is already
    // there does not move or drop the old entry, so a is listed twice.
    files.addSearchPath(root / "a", true);
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from a");
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{root / "a", root / "b", root / "a"}));
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsTheyAre) {
    // Only a is searched, so "from b" can come through nothing but the absolute name.
    files.setSearchPaths({root / "a"});
    EXPECT_EQ(files.getStringFromFile(root / "b/shared.txt"), "from b");
    EXPECT_EQ(files.fullPathForFilename(root / "b/shared.txt"), root / "b/shared.txt");

    // The same file name exists below the search path, but an absolute name is never re-rooted.
    const std::string missing = root / "gone/shared.txt";
    EXPECT_EQ(files.fullPathForFilename(missing), "");
    EXPECT_EQ(files.getStringFromFile(missing), "");
    EXPECT_TRUE(files.getDataFromFile(missing).empty());
}

TEST(FileUtilsWritablePath, DefaultFollowsTheDataHomeRules) {
    struct Case {
        const char* what;
        std::optional<std::string> dataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"data home set", "/srv/data", "/srv/data/lumora/"},
        {"data home with a trailing slash", "/srv/data/", "/srv/data/lumora/"},
        {"data home unset", std::nullopt, "/home/player/.local/share/lumora/"},
        {"data home empty", "", "/home/player/.local/share/lumora/"},
        {"a relative data home is ignored", "data", "/home/player/.local/share/lumora/"},
    };
    // HOME stays fixed for the whole table, as the fallback is built from it: a data home that is
    // unset, empty or relative leads to .local/share below it.
    const ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(FileUtils::defaultWritablePath(), c.expected);
    }
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOwnerOnly) {
    // None of the three levels exists yet, so the parents have to be created too. The path is
    // given without a trailing slash and read back with one.
    files.setWritablePath(root / "x/y/lumora");
    EXPECT_EQ(files.getWritablePath(), root / "x/y/lumora/");
    ASSERT_TRUE(files.ensureWritablePath());

    struct stat info {};
    ASSERT_EQ(stat((root / "x/y/lumora").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask keeps the permission bits and drops the file type; 0700 leaves nothing to group and
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(files.ensureWritablePath());

    // A regular file stands where a parent folder is needed, so creation must fail and be reported
    // as false.
    files.setWritablePath(root / "b/only_b.txt/lumora");
    EXPECT_FALSE(files.ensureWritablePath());
}

} // namespace
