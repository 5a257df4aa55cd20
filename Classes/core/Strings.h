#pragma once

#include "core/Singleton.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The translated texts of one language, taken from one column of "Strings.txt".
class Strings : public Singleton<Strings> {
public:
    // Loading the current language again does not read the file.
    void load(const std::string& language);
    // Makes the language current even when the text has no column for it; the texts then
    // stay those of the previous language.
    void loadFromText(const std::string& language, const std::string& text);

    // What was wrong with the text last loaded, one line each ("line 7: ..."); empty when
    // every row was read. Rows that are wrong are left out, as before.
    const std::vector<std::string>& problems() const { return _problems; }

    // The empty text for a key the table lacks, never the key itself.
    const std::string& val(std::string_view key) const;
    const std::string& getLanguage() const { return _language; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void addRow(const std::string& line, int number, std::size_t headerCells, std::size_t column);
    void problem(int line, const std::string& what);

    std::string _language;
    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> _texts;
    std::vector<std::string> _problems;
};
