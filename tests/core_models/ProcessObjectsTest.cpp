#include "core/MainLogic.h"
#include "core/UserInfo.h"

#include <gtest/gtest.h>

// The process-wide objects are reference counted but must never be deleted: a screen that
// holds one for a while and lets go must not take the last reference with it.
namespace {

TEST(LocalPlayer, ExistsFromTheStartAndOutlivesEveryHolder) {
    ASSERT_NE(me, nullptr);
    { engine::RefPtr<UserInfo> holder(me); }
    me->uid = 5;
    me->reset();
    EXPECT_EQ(me->uid, 0) << "still the same live record";
    EXPECT_EQ(me->seatId, -1);
}

TEST(SessionLogic, TheOneInstanceOutlivesEveryHolder) {
    MainLogic* logic = &MainLogic::instance();
    { engine::RefPtr<MainLogic> holder(logic); }
    EXPECT_EQ(&MainLogic::instance(), logic);
    EXPECT_GE(logic->getReferenceCount(), 1);
}

} // namespace
