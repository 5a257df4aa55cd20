/*
 * Helpers shared by the end-to-end tests, which compare what the client shows with the sources
 * behind it: the string table, the dumped node tree, the picture files and the server's database.
 * The database is read straight from its file, past the server, so it confirms what was really
 * stored.
 */
#include "E2eFixture.h"

#include "core/Strings.h"

#include "engine/2d/Texture2D.h"

#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>

namespace e2e {

std::string E2eFixture::text(const std::string& key) {
    std::ifstream file(LUMORA_RES_ROOT "/Strings.txt");
    std::stringstream content;
    content << file.rdbuf();
    // Loads the English texts into the shared instance again at each call, so no earlier set-up is
    // needed.
    Strings::instance().loadFromText("en", content.str());
    return Strings::instance().val(key);
}

std::optional<E2eFixture::Json> E2eFixture::findByName(const Json& node, const std::string& name) {
    // The node itself is tried before its children, and the first match in depth is returned as a
    // copy.
    if (node.value("name", "") == name)
        return node;
    for (const Json& child : node.value("children", Json::array())) {
        if (auto found = findByName(child, name))
            return found;
    }
    return std::nullopt;
}

void E2eFixture::expectPicture(const std::string& path, int width, int height) {
    auto picture = engine::Texture2D::createWithFile(path);
    ASSERT_NE(picture, nullptr) << path;
    const engine::PixelView pixels = picture->getPixels();
    ASSERT_NE(pixels.data, nullptr) << path;
    EXPECT_EQ(pixels.width, width);
    EXPECT_EQ(pixels.height, height);
    std::set<std::uint32_t> colours;
    // Every fourth pixel in both directions is enough: 480 by 720 gives 120 * 180 = 21600 samples.
    for (int y = 0; y < pixels.height; y += 4) {
        for (int x = 0; x < pixels.width; x += 4) {
            const std::uint8_t* p = pixels.data + y * pixels.pitch + x * 4;
            colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    }
    EXPECT_GT(colours.size(), 1u) << path << " shows one colour only";
}

std::vector<std::int64_t> E2eFixture::storedChips() const {
    std::vector<std::int64_t> chips;
    const std::string database = folder / "server.db";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT chips FROM players ORDER BY uid", -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW)
                chips.push_back(sqlite3_column_int64(query, 0));
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return chips;
}

std::int64_t E2eFixture::firstPlayersChips() const {
    const std::vector<std::int64_t> chips = storedChips();
    // An unreadable database and one without players both give -1, which cannot be mistaken for an
    // expected balance.
    return chips.empty() ? -1 : chips.front();
}

} // namespace e2e
