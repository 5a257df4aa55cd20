/*
 * Makes a uniquely named temporary folder with mkdtemp and deletes it at the end; after a failure
 * the path stays empty.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>

namespace e2e {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        _path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!_path.empty())
        std::filesystem::remove_all(_path, ignored);
}

} // namespace e2e
