/*
 * Checks the settings store: values that survive reopening, file permissions, what a killed writer
 * leaves behind, and how an unreadable file is replaced. UserDefault is one shared object, so the
 * fixture closes it after each test, and tests close and reopen it to see what reached the disk.
 * For the killed writer, a forked child writes numbered values until the parent stops it; the
 * parent then opens the same file and rebuilds the expected values with keyFor and payloadFor.
 */
#include "engine/io/UserDefault.h"

#include <climits>
#include <csignal>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/io/FileUtils.h"

using engine::FileUtils;
using engine::UserDefault;
using engine_io_test::lineCount;
using engine_io_test::readFile;
using engine_io_test::writeFile;
using test_support::TemporaryFolder;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    // The store is closed before the members are destroyed, so it has let go of its file when the
    // temporary folder ends.
    ~UserDefaultTest() override { store.close(); }

    UserDefault& store = UserDefault::getInstance();
    TemporaryFolder folder{"lumora-io"};
    // This must stay declared below folder, from which it is initialised.
    const std::string path = folder / "settings.db";
};

TEST_F(UserDefaultTest, ValuesSurviveReopening) {
    // The explicit length of 3 keeps the zero byte and the b behind it; without it the text would
    // end after a.
    const std::pair<std::string, std::string> texts[] = {
        {"lastEmail", "player@example.org"},
        {"chinese", "\xe4\xb8\xad\xe6\x96\x87"},
        {"with a zero byte", std::string("a\0b", 3)},
        {"empty", ""},
    };
    const std::pair<std::string, int> numbers[] = {{"zero", 0}, {"negative", -5}, {"max", INT_MAX}, {"min", INT_MIN}};

    ASSERT_TRUE(store.open(path));
    for (const auto& [key, value] : texts)
        store.setStringForKey(key, value);
    for (const auto& [key, value] : numbers)
        store.setIntegerForKey(key, value);
    // Two writes go to one key, and the later 30 must win. The check after reopening passes 100 as
    // its default, so neither a lost key nor a kept first write can look right.
    store.setIntegerForKey("musicVolume", 100);
    store.setIntegerForKey("musicVolume", 30);
    store.setStringForKey("removed", "x");
    store.removeKey("removed");
    store.close();

    ASSERT_TRUE(store.open(path));
    for (const auto& [key, value] : texts)
        EXPECT_EQ(store.getStringForKey(key, "default"), value) << key;
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(store.getIntegerForKey(key, 77), value) << key;
    EXPECT_EQ(store.getIntegerForKey("musicVolume", 100), 30);
    EXPECT_FALSE(store.hasKey("removed"));
    EXPECT_EQ(store.getStringForKey("removed", "gone"), "gone");
    EXPECT_EQ(store.getIntegerForKey("never written", 100), 100);

    // A text does not pass for a number; a number reads as its decimal text.
    EXPECT_EQ(store.getIntegerForKey("lastEmail", -1), -1);
    EXPECT_EQ(store.getStringForKey("negative"), "-5");
}

TEST_F(UserDefaultTest, FileIsInWriteAheadLogMode) {
    ASSERT_TRUE(store.open(path));
    store.setStringForKey("k", "v");
    store.close();
    // Bytes 18 and 19 of the header are the read and write format versions, 2 for WAL.
    const std::string header = readFile(path).substr(0, 20);
    // The checks below index up to byte 19, so a shorter file has to end the test here.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// It holds the account and the sealed password: nobody but the owner reads it or its journal,
// even where the umask would allow it, and a file left readable by an older version is tightened.
TEST_F(UserDefaultTest, SettingsAndJournalAreTheOwnersAlone) {
    // With a umask of 0 nothing is taken from the permissions a new file asks for, so 0600 can
    // come only from the store itself.
    const mode_t previous = ::umask(0);
    ASSERT_TRUE(store.open(path));
    store.setStringForKey("lastEmail", "player@example.org");
    ::umask(previous);
    // The journal is looked at while the store is open, because SQLite normally removes it when
    // the last connection closes.
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    store.close();
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(store.open(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultTest, FirstUseOpensSettingsFileInWritableFolder) {
    FileUtils& files = FileUtils::getInstance();
    // The fixture does not look after the writable path of the shared FileUtils, so this test
    // saves it and puts it back at its end.
    const std::string savedWritable = files.getWritablePath();
    files.setWritablePath(folder / "data/lumora");

    // Without a path the store picks settings.db in the writable folder, which does not exist yet
    // and has to be created for the owner only.
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.getPath(), folder / "data/lumora/settings.db");
    store.setIntegerForKey("effectVolume", 40);
    EXPECT_TRUE(std::filesystem::exists(folder / "data/lumora/settings.db"));
    struct stat info {};
    ASSERT_EQ(stat((folder / "data/lumora").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    files.setWritablePath(savedWritable);
}

TEST_F(UserDefaultTest, ClosedStoreGivesDefaultsAndDropsWrites) {
    // The fixture closes the store again at the end, so closing one that is already closed must be
    // accepted.
    store.close();
    store.setStringForKey("k", "v");
    EXPECT_EQ(store.getStringForKey("k", "default"), "default");
    EXPECT_EQ(store.getIntegerForKey("n", 3), 3);
    EXPECT_FALSE(store.isOpen());
}

// ---- a writer killed in the middle of a stream of writes ----
constexpr int kPayloadSize = 5000; // more than one page, so a torn write would show
// Ends the writer by itself should the kill not come.
constexpr int kWriterLimit = 5000;

std::string keyFor(int i) { return "k_" + std::to_string(i); }

// The same i always gives the same text, so the parent can rebuild what the child wrote. The
// filling depends on i and on the position: for i = 1 the start "write 1:" is 8 long, so the next
// letter is number (7 + 8) % 26 = 15, a p.
std::string payloadFor(int i) {
    std::string text = "write " + std::to_string(i) + ":";
    while (static_cast<int>(text.size()) < kPayloadSize)
        text += static_cast<char>('a' + (i * 7 + text.size()) % 26);
    return text;
}

// Writes k_i and then "written" = i + 1, in that order; signals once `signalAfter` pairs landed.
[[noreturn]] void runWriter(const std::string& path, int readyFd, int signalAfter) {
    UserDefault& store = UserDefault::getInstance();
    // The child leaves through _exit so that it does not run the exit handlers it shares with the
    // test process or flush its copies of the output buffers. The codes 2 and 3 tell a failed open
    // from a failed signal.
    if (!store.open(path))
        _exit(2);
    for (int i = 0; i < kWriterLimit; ++i) {
        store.setStringForKey(keyFor(i), payloadFor(i));
        store.setIntegerForKey("written", i + 1);
        if (i + 1 == signalAfter && write(readyFd, "r", 1) != 1)
            _exit(3);
    }
    _exit(0);
}

TEST_F(UserDefaultTest, KilledWriterLeavesOnlyWholeWrites) {
    struct Timing {
        int signalAfter;
        int delayMicros;
    };
    // The kills range from right after the first pair to 20 ms after the hundredth, to catch the
    // writer at different points of its work.
    const Timing timings[] = {{1, 0},     {3, 50},    {5, 200},    {10, 500},   {20, 1000},
                              {35, 2500}, {50, 5000}, {75, 10000}, {100, 20000}};
    for (const Timing& timing : timings) {
        SCOPED_TRACE("killed " + std::to_string(timing.delayMicros) + " us after " +
                     std::to_string(timing.signalAfter) + " writes");
        TemporaryFolder round{"lumora-io"};
        const std::string file = round / "settings.db";
        // The store must be closed before the fork, since an open SQLite connection must not be
        // carried into a child process.
        store.close();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
            runWriter(file, ready[1], timing.signalAfter);
        // The parent gives up its own write end, so that the read below returns 0 if the child
        // ends without a signal. With that end still open it would wait for ever.
        close(ready[1]);
        char signal = 0;
        const bool signalled = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        usleep(timing.delayMicros);
        kill(writer, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that the writer no longer holds the file when
        // the parent opens it.
        waitpid(writer, &status, 0);
        ASSERT_TRUE(signalled) << "the writer stopped with status " << status;

        testing::internal::CaptureStderr();
        const bool opened = store.open(file);
        // Recovering from a killed writer is ordinary work for the store and must not cause a
        // warning.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(opened);
        int count = 0;
        // Counts up to the first missing key and compares each value in full, so count ends as the
        // number of values without a gap.
        while (store.hasKey(keyFor(count))) {
            ASSERT_EQ(store.getStringForKey(keyFor(count)), payloadFor(count)) << "value " << count << " is torn";
            ++count;
        }
        // These pairs were written before the signal was sent, so the kill must not lose them.
        EXPECT_GE(count, timing.signalAfter);
        // The key numbered count is missing already; the 49 after it must be missing too, or a
        // later write would have outlived an earlier one.
        for (int later = count + 1; later < count + 50; ++later)
            EXPECT_FALSE(store.hasKey(keyFor(later))) << later;
        const int written = store.getIntegerForKey("written", -1);
        // The value is written before the counter, so a kill between the two leaves the counter
        // one behind: with k_5 stored and its counter not, count is 6 and written is 5.
        EXPECT_TRUE(written == count || written == count - 1) << written << " against " << count;
    }
}

// ---- files that are not a store ----
std::string randomBytes(size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// A real store whose table pages (everything after the first page) are overwritten.
std::string storeWithDamagedPages(const std::string& path) {
    UserDefault& store = UserDefault::getInstance();
    store.open(path);
    // 200 values of 100 bytes make 20000 bytes, well beyond the first 4096, so there are later
    // pages to damage.
    for (int i = 0; i < 200; ++i)
        store.setStringForKey(keyFor(i), std::string(100, 'v'));
    store.close();
    std::string bytes = readFile(path);
    // The first page keeps its valid header, so the damage shows only in the pages behind it.
    for (size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

TEST_F(UserDefaultTest, UnreadableFileIsSetAsideAndStoreStartsAnew) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", randomBytes(8192)},
        {"a text file", "musicVolume=100\neffectVolume=100\n"},
        {"damaged table pages", storeWithDamagedPages(folder / "scratch.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder round{"lumora-io"};
        const std::string file = round / "settings.db";
        writeFile(file, c.bytes);

        testing::internal::CaptureStderr();
        const bool opened = store.open(file);
        const std::string warning = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened);
        // Replacing the file is reported in a single line that names where the old one went, and
        // that copy must hold the old bytes unchanged.
        EXPECT_EQ(lineCount(warning), 1) << warning;
        EXPECT_NE(warning.find(file + ".corrupt"), std::string::npos) << warning;
        EXPECT_EQ(readFile(file + ".corrupt"), c.bytes);

        // The damaged store once held this key, so its absence shows that nothing was carried over
        // into the new one.
        EXPECT_FALSE(store.hasKey(keyFor(0)));
        store.setStringForKey("lastEmail", "again@example.org");
        store.close();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(store.open(file));
        // A silent second opening shows that the replacement is a sound store and is not set aside
        // again.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(store.getStringForKey("lastEmail"), "again@example.org");
    }
}

} // namespace
