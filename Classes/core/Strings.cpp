/*
 * Reads a tab-separated table whose first non-empty line is the header, and keeps the column of
 * one language as a map from key to text. The old map is dropped once the header has proved to
 * hold the language, so a text rejected before that leaves the earlier texts in place. Rows then
 * go in one by one, and whatever is wrong with a row or with the whole text is collected as a list
 * of problems.
 */
#include "core/Strings.h"

#include "core/Utility.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Cell 0 titles the key column, so 0 means that the language has no column.
std::size_t columnOf(const std::vector<std::string>& header, const std::string& language) {
    // The search starts after the key column; min keeps the start within an empty header, which a
    // line of nothing but tabs produces.
    const auto found = std::find(header.begin() + std::min<std::size_t>(1, header.size()), header.end(), language);
    return found == header.end() ? 0 : static_cast<std::size_t>(found - header.begin());
}

} // namespace

void Strings::load(const std::string& language) {
    // The name is set even by a load that fails, so asking for the same language again does not
    // retry it.
    if (language == _language)
        return;
    loadFromText(language, engine::FileUtils::getInstance().getStringFromFile("Strings.txt"));
}

void Strings::loadFromText(const std::string& language, const std::string& text) {
    _language = language;
    _problems.clear();
    // Numbered as a person counts the file's lines, blank ones included.
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.emplace_back(number, line);
    }
    if (lines.size() < 2) {
        problem(0, lines.empty() ? "empty" : "a header row and no texts");
        return;
    }
    std::vector<std::string> header;
    Utility::splitString(lines[0].second, "\t", header);
    const std::size_t column = columnOf(header, language);
    if (column == 0) {
        problem(lines[0].first, "the header row has no column \"" + language + "\"");
        return;
    }
    _texts.clear();
    for (std::size_t i = 1; i < lines.size(); ++i)
        addRow(lines[i].second, lines[i].first, header.size(), column);
}

void Strings::addRow(const std::string& line, int number, std::size_t headerCells, std::size_t column) {
    if (line.starts_with("//"))
        return;
    std::vector<std::string> cells;
    Utility::splitString(line, "\t", cells);
    // splitString yields no empty pieces, so under a header of 3 cells a row with an empty middle
    // cell counts 2 and is left out, instead of giving a text from the wrong column. Passing this
    // check also keeps cells[column] in range.
    if (cells.size() < headerCells) {
        problem(number, std::to_string(cells.size()) + " of the header's " + std::to_string(headerCells) +
                            " tab-separated cells");
        return;
    }
    // A key that occurs twice keeps the text of its later row.
    _texts[cells[0]] = cells[column];
}

void Strings::problem(int line, const std::string& what) {
    _problems.push_back(line > 0 ? "line " + std::to_string(line) + ": " + what : what);
}

// The reference points into the map, so it must not be kept across a load that replaces the texts.
const std::string& Strings::val(std::string_view key) const {
    static const std::string empty;
    const auto found = _texts.find(key);
    return found == _texts.end() ? empty : found->second;
}
