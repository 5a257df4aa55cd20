#pragma once

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// As the input method does it: attach, type, detach. The test fails when the path names no
// text field.
inline void typeInto(const engine::HeadlessHost& host, const std::string& path, const std::string& typed) {
    auto* field = dynamic_cast<engine::ui::TextField*>(host.find(path));
    ASSERT_TRUE(field) << path;
    field->attachWithIME();
    field->insertText(typed);
    field->detachWithIME();
}

} // namespace test_support
