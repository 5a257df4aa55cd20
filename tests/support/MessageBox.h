#pragma once

#include "engine/testing/HeadlessHost.h"
#include "engine/ui/Text.h"

#include <string>

namespace test_support {

inline constexpr const char* kNoBox = "<no box>";

// The text of the message box on the running scene, or kNoBox while none is shown.
inline std::string messageBoxText(const engine::HeadlessHost& host) {
    const auto* label = dynamic_cast<const engine::ui::Text*>(host.find("Message/Label"));
    return label && label->isVisibleInTree() ? label->getString() : kNoBox;
}

} // namespace test_support
