/*
 * Gives the engine_io tests a scoped environment variable and helpers that write and read whole
 * files. A ScopedEnv must live as long as the code that reads its variable, since its destructor
 * puts the old value back. Files are opened in binary mode, so their bytes pass unchanged.
 */
#pragma once

#include "LineCount.h"
#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace engine_io_test {

// Sets (or, with nullopt, unsets) an environment variable and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before set runs, because setenv may invalidate the pointer from
    // getenv. A variable that was unset leaves _old without a value, so the destructor unsets it
    // again instead of making it empty.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        set(value);
    }
    ~ScopedEnv() { set(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(_name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }

    std::string _name;
    std::optional<std::string> _old;
};

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using test_support::lineCount;

} // namespace engine_io_test
