#include "core/Strings.h"

#include "core/Utility.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <vector>

namespace {

// Cell 0 titles the key column, so 0 means that the language has no column.
std::size_t columnOf(const std::vector<std::string>& header, const std::string& language) {
    const auto found = std::find(header.begin() + std::min<std::size_t>(1, header.size()), header.end(), language);
    return found == header.end() ? 0 : static_cast<std::size_t>(found - header.begin());
}

} // namespace

void Strings::load(const std::string& language) {
    if (language == _language)
        return;
    loadFromText(language, engine::FileUtils::getInstance().getStringFromFile("Strings.txt"));
}

void Strings::loadFromText(const std::string& language, const std::string& text) {
    _language = language;
    std::vector<std::string> lines;
    Utility::splitString(text, "\r\n", lines);
    if (lines.size() < 2)
        return;
    std::vector<std::string> header;
    Utility::splitString(lines[0], "\t", header);
    const std::size_t column = columnOf(header, language);
    if (column == 0)
        return;
    _texts.clear();
    for (std::size_t i = 1; i < lines.size(); ++i)
        addRow(lines[i], header.size(), column);
}

void Strings::addRow(const std::string& line, std::size_t headerCells, std::size_t column) {
    if (line.starts_with("//"))
        return;
    std::vector<std::string> cells;
    Utility::splitString(line, "\t", cells);
    if (cells.size() < headerCells)
        return;
    _texts[cells[0]] = cells[column];
}

const std::string& Strings::val(std::string_view key) const {
    static const std::string empty;
    const auto found = _texts.find(key);
    return found == _texts.end() ? empty : found->second;
}
