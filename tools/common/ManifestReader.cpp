/*
 * Cuts manifest text into lines and blank-separated fields and hands each line with content to a
 * callback, which alone decides what the fields mean and may stop the reading.
 */
#include "ManifestReader.h"

#include <sstream>

namespace toolcommon {

namespace {

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

} // namespace

bool ManifestReader::forEachLine(const std::string& text, const LineHandler& handle) {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before the skip below, so that blank and comment lines keep the number in step
        // with an editor.
        ++number;
        const std::vector<std::string> fields = splitFields(line);
        if (fields.empty() || fields[0].starts_with('#'))
            continue;
        if (!handle(fields, number))
            return false;
    }
    return true;
}

bool ManifestReader::isSafeRelativePath(const std::string& path) {
    // A trailing slash yields no last part in the loop below, so it is caught here; "a//b" yields
    // an empty part there.
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

std::string ManifestReader::lineError(int line, const std::string& reason) {
    return "line " + std::to_string(line) + ": " + reason;
}

} // namespace toolcommon
