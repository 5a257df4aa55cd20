#pragma once

#include "TemporaryFolder.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <string>

namespace test_support {

// A settings store of the test's own: a temporary folder that is the writable path, with the
// store's file open in it until the test is done, so that no test sees another's settings.
class SettingsStore {
public:
    explicit SettingsStore(const std::string& prefix) : _folder(prefix) {
        engine::FileUtils::getInstance().setWritablePath(_folder.path() + "/");
        engine::UserDefault::getInstance().open(file());
    }
    ~SettingsStore() { engine::UserDefault::getInstance().close(); }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::string file() const { return _folder.path() + "/settings.db"; }

private:
    TemporaryFolder _folder;
};

} // namespace test_support
