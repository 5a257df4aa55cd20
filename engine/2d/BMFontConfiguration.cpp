/*
 * Reads a text font description into lookup tables for characters, kerning pairs and page
 * textures. load serves repeated requests from a cache and otherwise hands the file's text to
 * parse, which feeds it line by line to readLine. Page files are only noted during that pass;
 * their textures are loaded after the last line, once the text has proved to be a font. After that
 * the object is handed out as const and only looked up.
 */
#include "engine/2d/BMFontConfiguration.h"

#include "engine/2d/TextureCache.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace engine {

namespace {

// "key=value" pairs after the line's tag; quoted values may hold spaces.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    // For the line page id=0 file="a b.png" the result is id -> 0 and file -> a b.png, without the
    // quotes. A line with no space has no fields, and a repeated key keeps its last value.
    std::map<std::string, std::string> fields;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        i = line.find_first_not_of(' ', i);
        if (i == std::string::npos)
            break;
        const size_t equals = line.find('=', i);
        if (equals == std::string::npos)
            break;
        const std::string key = line.substr(i, equals - i);
        size_t end;
        std::string value;
        // A quoted value runs to the closing quote, and the scan goes on just past it; an unquoted
        // one ends at the next space. If that end is missing, the value takes the rest of the line
        // and npos stops the loop.
        if (equals + 1 < line.size() && line[equals + 1] == '"') {
            end = line.find('"', equals + 2);
            value = line.substr(equals + 2, end == std::string::npos ? std::string::npos : end - equals - 2);
            if (end != std::string::npos)
                ++end;
        } else {
            end = line.find(' ', equals + 1);
            value = line.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
        }
        fields[key] = value;
        i = end;
    }
    return fields;
}

// A missing field and one that does not start with a number both read as 0, so optional fields
// need no special handling by the caller.
float number(const std::map<std::string, std::string>& fields, const char* key) {
    auto found = fields.find(key);
    if (found == fields.end())
        return 0;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    return end == found->second.c_str() ? 0 : static_cast<float>(value);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Keeps the slash so that a file name can be appended directly: "fonts/a.fnt" gives "fonts/".
    // A path without a slash gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

long whole(const std::map<std::string, std::string>& fields, const char* key) {
    auto found = fields.find(key);
    return found == fields.end() ? 0 : std::strtol(found->second.c_str(), nullptr, 10);
}

// Character ids are Unicode code points; anything outside is a damaged line.
bool isCodePoint(long id) { return id >= 0 && id <= 0x10ffff; }

// The first character fills the upper 32 bits and the second the lower, so (A, V) and (V, A) are
// different keys. Widening before the shift is needed, as a 32-bit value cannot be shifted by 32.
uint64_t pairKey(char32_t first, char32_t second) { return uint64_t{first} << 32 | second; }

} // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    // Keyed by the path exactly as passed. The map keeps its own reference, so a loaded font and
    // its page textures stay until the program ends.
    static std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>> loaded;
    auto known = loaded.find(fntFile);
    if (known != loaded.end())
        return known->second;
    const std::string text = FileUtils::getInstance().getStringFromFile(fntFile);
    if (text.empty()) {
        std::cerr << "missing bitmap font: " << fntFile << '\n';
        return nullptr;
    }
    auto config = parse(text, folderOf(fntFile), fntFile);
    // Only successes are remembered; a font that failed is read again on the next call.
    if (config)
        loaded.emplace(fntFile, config);
    return config;
}

std::shared_ptr<const BMFontConfiguration>
BMFontConfiguration::parse(const std::string& text, const std::string& folder, const std::string& sourceName) {
    std::shared_ptr<BMFontConfiguration> config(new BMFontConfiguration());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline leaves the carriage return of a CRLF file, which would otherwise end up in the
        // last unquoted value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        config->readLine(line, folder);
    }
    // Checked after all lines, because the tags may come in whatever order. It also ensures at
    // least one page for the sizing below.
    if (config->_lineHeight <= 0 || config->_pageFiles.empty()) {
        std::cerr << "not a bitmap font: " << sourceName << '\n';
        return nullptr;
    }
    int highest = 0;
    for (const auto& [id, file] : config->_pageFiles)
        highest = std::max(highest, id);
    // Ids may have gaps: pages 0 and 2 give three slots, with slot 1 left null. readLine accepts
    // ids up to 63, so the vector never exceeds 64 slots.
    config->_pages.resize(static_cast<size_t>(highest) + 1);
    for (const auto& [id, file] : config->_pageFiles) {
        Texture2D* page = TextureCache::getInstance().addImage(file);
        if (!page)
            return nullptr; // the texture cache has said which
        config->_pages[static_cast<size_t>(id)] = RefPtr<Texture2D>(page);
    }
    return config;
}

// Handles one line by its tag and ignores tags it does not know. A later line for the same page,
// character or pair replaces the earlier one.
void BMFontConfiguration::readLine(const std::string& line, const std::string& folder) {
    const std::string tag = line.substr(0, line.find(' '));
    const auto fields = fieldsOf(line);
    if (tag == "common") {
        _lineHeight = number(fields, "lineHeight");
    } else if (tag == "page") {
        const long id = whole(fields, "id");
        auto file = fields.find("file");
        // Page numbers index a small vector; anything else is a damaged file.
        if (file != fields.end() && id >= 0 && id < 64)
            _pageFiles[static_cast<int>(id)] = folder + file->second;
    } else if (tag == "char") {
        const long id = whole(fields, "id");
        if (!isCodePoint(id))
            return;
        CharDef def;
        def.rect = {number(fields, "x"), number(fields, "y"), number(fields, "width"), number(fields, "height")};
        def.xOffset = number(fields, "xoffset");
        def.yOffset = number(fields, "yoffset");
        def.xAdvance = number(fields, "xadvance");
        // Clamped to the range of ids a page line may have, so the narrowing to int is lossless.
        // The page need not exist: page() then returns null.
        def.page = static_cast<int>(std::clamp(whole(fields, "page"), 0L, 63L));
        _chars[static_cast<char32_t>(id)] = def;
    } else if (tag == "kerning") {
        const long first = whole(fields, "first");
        const long second = whole(fields, "second");
        if (!isCodePoint(first) || !isCodePoint(second))
            return;
        _kerning[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = number(fields, "amount");
    }
}

// The pointer goes into this object's own table, so it must not outlive the configuration; null
// means the font lacks the character.
const BMFontConfiguration::CharDef* BMFontConfiguration::find(char32_t character) const {
    auto found = _chars.find(character);
    return found == _chars.end() ? nullptr : &found->second;
}

// The order of the arguments counts, and a pair without an entry needs no adjustment, hence 0.
float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    auto found = _kerning.find(pairKey(first, second));
    return found == _kerning.end() ? 0 : found->second;
}

// Null for an index out of range and for a gap in the page ids. The texture remains owned by this
// object.
Texture2D* BMFontConfiguration::page(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _pages.size())
        return nullptr;
    return _pages[static_cast<size_t>(index)].get();
}

} // namespace engine
