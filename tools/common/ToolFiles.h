#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace toolcommon {

// The file access of the generators: whole files in, whole files out below a folder that may
// not exist yet.
class ToolFiles {
public:
    // False when the file cannot be opened.
    static bool read(const std::filesystem::path& path, std::string& out);
    // Creates the folders above `file`; false when that fails.
    static bool prepareFolder(const std::filesystem::path& file);
    // Replaces `file` with `bytes`, creating its folders first.
    static bool write(const std::filesystem::path& file, std::string_view bytes);
};

} // namespace toolcommon
