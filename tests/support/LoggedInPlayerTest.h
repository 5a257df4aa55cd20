#pragma once

#include "core/UserInfo.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test_support {

// A test whose local player has passed the gate login: `me` starts over as a reset record
// with the player's id, whatever the test before left in it. Fixtures that need more of the
// player (a name, chips, a seat) set it in their own constructor.
class LoggedInPlayerTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kMe = 77;

    explicit LoggedInPlayerTest(std::int32_t uid = kMe) {
        me->reset();
        me->uid = uid;
    }
};

} // namespace test_support
