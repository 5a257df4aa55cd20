#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolcommon {

// The line format the generators' manifests share: fields separated by blanks, blank lines and
// lines whose first field starts with "#" skipped, output paths below one folder.
class ManifestReader {
public:
    // Gets the fields of one line and its number, counted from 1; false stops the reading.
    using LineHandler = std::function<bool(const std::vector<std::string>& fields, int line)>;

    // False as soon as `handle` returns false for a line.
    static bool forEachLine(const std::string& text, const LineHandler& handle);
    // Output files live below one folder: no absolute paths and no way out of it.
    static bool isSafeRelativePath(const std::string& path);
    // The form of every manifest error, so that an editor can jump to the line.
    static std::string lineError(int line, const std::string& reason);
};

} // namespace toolcommon
