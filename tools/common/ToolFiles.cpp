/*
 * Moves whole files in binary mode, so that line ends pass through unchanged, and creates missing
 * folders before a write.
 */
#include "ToolFiles.h"

#include <fstream>
#include <sstream>

namespace toolcommon {

namespace fs = std::filesystem;

bool ToolFiles::read(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool ToolFiles::prepareFolder(const fs::path& file) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // create_directories also returns false for folders that already exist, so only the error code
    // tells a failure.
    return !error;
}

bool ToolFiles::write(const fs::path& file, std::string_view bytes) {
    if (!prepareFolder(file))
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return out.good();
}

} // namespace toolcommon
