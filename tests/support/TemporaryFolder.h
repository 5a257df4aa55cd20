#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// A fresh folder below the system's temporary one, named after `prefix`, removed with all
// it holds when the test is done.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) {
            _path = pattern;
        } else {
            ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        }
    }
    ~TemporaryFolder() {
        if (_path.empty() || _kept)
            return;
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return _path; }
    // A path inside the folder.
    std::string operator/(const std::string& name) const { return _path + "/" + name; }
    // Leaves the folder in place, for a look at what a failed test left behind.
    void keep() { _kept = true; }

private:
    std::string _path;
    bool _kept = false;
};

} // namespace test_support
