/*
 * Turns XML property lists into nested Value maps and vectors, and brace-style texts into Rect,
 * Vec2 and Size. readFile() fetches the text for readString(), which parses it and descends from
 * the top dictionary; mapFromDict() and vectorFromArray() call valueFromNode() for their members,
 * and it calls them back for nested containers, with the depth passed along. Geometry takes a
 * separate path through a GeometryText cursor.
 */
#include "engine/io/PlistReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <pugixml.hpp>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than any real list is refused rather than walked, so that a hostile file
// cannot exhaust the stack.
constexpr int kMaxDepth = 64;

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Text that does not start with a number, or whose number is out of range, leaves the zero set
// here; trailing characters are ignored, so "12px" reads as 12.
template <class Number>
Number numberFromText(std::string_view text) {
    // std::from_chars does not skip leading white space, so it has to go first.
    text = trimmed(text);
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Value valueFromNode(const pugi::xml_node& node, int depth);

ValueMap mapFromDict(const pugi::xml_node& dict, int depth) {
    ValueMap map;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        // A key with no value of its own is dropped. In key a, key b, integer 1, the sibling after
        // a is another key, so the map gets b = 1 alone.
        if (!value || std::string_view(value.name()) == "key")
            continue;
        // When a key is repeated, the last value stays.
        map.insert_or_assign(key.text().get(), valueFromNode(value, depth + 1));
    }
    return map;
}

ValueVector vectorFromArray(const pugi::xml_node& array, int depth) {
    ValueVector vector;
    for (const pugi::xml_node& item : array.children())
        vector.push_back(valueFromNode(item, depth + 1));
    return vector;
}

Value valueFromNode(const pugi::xml_node& node, int depth) {
    // The top dictionary is depth 0 and its values depth 1. A value at depth 65 becomes an empty
    // Value, while the rest of the list is still read.
    if (depth > kMaxDepth)
        return {};
    const std::string_view name = node.name();
    if (name == "dict")
        return mapFromDict(node, depth);
    if (name == "array")
        return vectorFromArray(node, depth);
    // Dates and data stay as the text in the file; base64 is not decoded.
    if (name == "string" || name == "date" || name == "data")
        return std::string(node.text().get());
    if (name == "integer")
        return numberFromText<std::int64_t>(node.text().get());
    if (name == "real")
        return numberFromText<double>(node.text().get());
    if (name == "true")
        return true;
    if (name == "false")
        return false;
    // An unknown element still fills its key or array slot, so later array items keep their
    // positions.
    return {};
}

ValueMap refuse(const std::string& sourceName, const char* reason) {
    std::fprintf(stderr, "PlistReader: %s: %s\n", sourceName.c_str(), reason);
    return {};
}

// Walks a geometry text form; every step skips the spaces before it.
class GeometryText {
public:
    explicit GeometryText(std::string_view text) : _text(text) {}

    bool expect(char c) {
        skipSpaces();
        if (_pos >= _text.size() || _text[_pos] != c)
            return false;
        ++_pos;
        return true;
    }

    bool number(float& out) {
        skipSpaces();
        const char* end = _text.data() + _text.size();
        const auto [next, error] = std::from_chars(_text.data() + _pos, end, out);
        // std::from_chars accepts "inf" and "nan", hence the second test. `out` may already be
        // overwritten when this fails, so callers must discard it.
        if (error != std::errc() || !std::isfinite(out))
            return false;
        _pos = static_cast<size_t>(next - _text.data());
        return true;
    }

    bool pair(float& first, float& second) {
        // The operands run left to right and stop at the first mismatch, so their order is the
        // grammar.
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }

    bool atEnd() {
        skipSpaces();
        return _pos == _text.size();
    }

private:
    void skipSpaces() {
        while (_pos < _text.size() && std::isspace(static_cast<unsigned char>(_text[_pos])))
            ++_pos;
    }

    std::string_view _text;
    size_t _pos = 0;
};

} // namespace

ValueMap PlistReader::readFile(const std::string& filename) {
    const std::string xml = FileUtils::getInstance().getStringFromFile(filename);
    if (xml.empty())
        return refuse(filename, "missing or empty");
    return readString(xml, filename);
}

ValueMap PlistReader::readString(const std::string& xml, const std::string& sourceName) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return refuse(sourceName, parsed.description());
    // pugixml returns null nodes for what is absent, and their name is empty. A document without a
    // plist element therefore fails the test below without a separate check.
    const pugi::xml_node top = document.child("plist").first_child();
    if (std::string_view(top.name()) != "dict")
        return refuse(sourceName, "not a property list of a dictionary");
    return mapFromDict(top, 0);
}

Rect PlistReader::rectFromString(const std::string& text) {
    GeometryText parts(text);
    Rect rect;
    const bool whole = parts.expect('{') && parts.pair(rect.origin.x, rect.origin.y) && parts.expect(',') &&
                       parts.pair(rect.size.width, rect.size.height) && parts.expect('}') && parts.atEnd();
    // A failed parse may have filled some fields: "{{1,2},{3,x}}" has set the origin and the width
    // by then. A fresh Rect keeps such halves from the caller.
    return whole ? rect : Rect();
}

Vec2 PlistReader::pointFromString(const std::string& text) {
    GeometryText parts(text);
    Vec2 point;
    return parts.pair(point.x, point.y) && parts.atEnd() ? point : Vec2();
}

Size PlistReader::sizeFromString(const std::string& text) {
    GeometryText parts(text);
    Size size;
    return parts.pair(size.width, size.height) && parts.atEnd() ? size : Size();
}

} // namespace engine
