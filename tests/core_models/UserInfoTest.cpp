/*
 * Checks the record kept for one player: how server messages fill it, change it and clear it. Each
 * test builds protobuf messages with the helpers below, feeds them to a fresh record and reads its
 * public fields back. A whole profile replaces what was there, while the smaller updates touch
 * only what they name. Gift expiry comes from the shared item catalogue, so that has to be loaded
 * before a gift is added. Times are passed in by the tests instead of read from a clock, which
 * keeps the expected sums exact.
 */
#include "core/UserInfo.h"
#include "core/Items.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// Rose shows for 600 s and the cake for 1800 s; item 99 is not in the catalogue.
const char* const kCatalogue = "id\tname\tpicture\tnote\tchips\tgold\tvalue6\tduration\n"
                               "1\tRose\tGUI/Gifts/Gift01.png\tred\t1000\t0\t0\t600\n"
                               "4\tCake\tGUI/Gifts/GiftAnim04.json\tcake\t10000\t0\t0\t1800\n";
constexpr std::int32_t kUnknownItem = 99;
// Leaves room below INT32_MAX (2,147,483,647) for both catalogue durations, so the sums built on
// it are exact and only the wrap test meets the limit.
constexpr std::time_t kNow = 1'700'000'000;

class UserInfoTest : public testing::Test {
protected:
    // The catalogue lives in one shared instance, so loading it here keeps a test independent of
    // what ran before it.
    void SetUp() override { Items::instance().loadFromText(kCatalogue); }

    // gtest builds a new fixture for each test, so no state is carried over. This initialiser runs
    // before SetUp loads the catalogue.
    engine::RefPtr<UserInfo> player = UserInfo::create();
};

// Exp and chips are above the 32-bit range, so narrowing on the way into the record would show.
// The message's address is what the record calls city. No gifts are included; a test adds them
// with addGiftInfo, and one that adds none checks the empty list.
msg_user_info fullProfile() {
    msg_user_info info;
    info.set_uid(1001);
    info.set_face(7);
    info.set_nickname("Ann");
    info.set_sex(2);
    info.set_address("Lisbon");
    info.set_birthday("1990-05-04");
    info.set_level(12);
    info.set_exp(5'000'000'000);
    info.set_gold(300);
    info.set_chips(7'000'000'000);
    info.set_like(45);
    info.set_vip_exp(900);
    info.set_vip_level(3);
    info.set_like_time(150);
    info.set_title(2);
    info.set_signature("hello");
    auto* room = info.mutable_roominfo();
    room->set_game(2);
    room->set_roomsubtype(1);
    room->set_roomlv(3);
    room->set_roomid(77);
    return info;
}

// Appends to the message, so call order is the order in which update sees the gifts. The returned
// pointer belongs to info and must not outlive it.
msg_GiftInfo* addGiftInfo(msg_user_info& info, std::uint32_t item, std::uint32_t time) {
    msg_GiftInfo* gift = info.add_giftinfos();
    gift->set_itemid(item);
    gift->set_gifttime(time);
    gift->set_playerid(2002);
    gift->set_playername("Bob");
    gift->set_playericonid(4);
    gift->set_playersex(1);
    return gift;
}

// The nickname is derived from the giver's id, so a test can tell that id and name still belong
// together after gifts have been shifted or dropped. The time is not part of this message; addGift
// takes it as an argument.
msg_g2c_give_gift_res givenGift(std::uint32_t item, std::uint32_t from) {
    msg_g2c_give_gift_res gift;
    gift.set_giftid(item);
    gift.set_frompid(from);
    gift.set_frompnick("Giver " + std::to_string(from));
    gift.set_frompface(3);
    gift.set_frompsex(1);
    return gift;
}

// The cleared state has 0 in its numbers except for the seat, which is -1. A field added to the
// record needs a line here, or ResetClearsEverything will not notice that it was left behind.
void expectReset(const UserInfo& p) {
    EXPECT_EQ(p.uid, 0);
    EXPECT_EQ(p.face, 0);
    EXPECT_EQ(p.nickname, "");
    EXPECT_EQ(p.sex, 0);
    EXPECT_EQ(p.birthday, "");
    EXPECT_EQ(p.city, "");
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.chips, 0);
    EXPECT_EQ(p.like, 0);
    EXPECT_EQ(p.vipExp, 0);
    EXPECT_EQ(p.vipLevel, 0);
    EXPECT_EQ(p.likeTime, 0);
    EXPECT_EQ(p.title, 0);
    EXPECT_EQ(p.signature, "");
    EXPECT_EQ(p.game, 0);
    EXPECT_EQ(p.roomSubType, 0);
    EXPECT_EQ(p.roomLevel, 0);
    EXPECT_EQ(p.roomId, 0);
    EXPECT_EQ(p.seatId, -1);
    EXPECT_TRUE(p.gifts.empty());
    EXPECT_TRUE(p.achievements.empty());
}

TEST_F(UserInfoTest, UpdateCopiesTheWholeProfile) {
    msg_user_info info = fullProfile();
    addGiftInfo(info, 1, 1000);
    addGiftInfo(info, kUnknownItem, 2000);
    player->update(info);

    EXPECT_EQ(player->uid, 1001);
    EXPECT_EQ(player->face, 7);
    EXPECT_EQ(player->nickname, "Ann");
    EXPECT_EQ(player->sex, 2);
    EXPECT_EQ(player->city, "Lisbon");
    EXPECT_EQ(player->birthday, "1990-05-04");
    EXPECT_EQ(player->level, 12);
    EXPECT_EQ(player->exp, 5'000'000'000);
    EXPECT_EQ(player->gold, 300);
    EXPECT_EQ(player->chips, 7'000'000'000);
    EXPECT_EQ(player->like, 45);
    EXPECT_EQ(player->vipExp, 900);
    EXPECT_EQ(player->vipLevel, 3);
    EXPECT_EQ(player->likeTime, 150);
    EXPECT_EQ(player->title, 2);
    EXPECT_EQ(player->signature, "hello");
    EXPECT_EQ(player->game, 2);
    EXPECT_EQ(player->roomSubType, 1);
    EXPECT_EQ(player->roomLevel, 3);
    EXPECT_EQ(player->roomId, 77);
    EXPECT_EQ(player->seatId, -1) << "the profile never seats the player";

    // Stops the test before the indexing below if a gift is missing. The rose expires at 1000 +
    // 600 = 1600; item 99 has no duration to add, so its 2000 stays as sent.
    ASSERT_EQ(player->gifts.size(), 2u);
    const BagGiftItem& rose = player->gifts[0];
    EXPECT_EQ(rose.giftId, 1);
    EXPECT_EQ(rose.fromPid, 2002);
    EXPECT_EQ(rose.fromNick, "Bob");
    EXPECT_EQ(rose.fromFace, 4);
    EXPECT_EQ(rose.fromSex, 1);
    EXPECT_EQ(rose.expireTime, 1600) << "gift time + the item's duration";
    EXPECT_EQ(player->gifts[1].expireTime, 2000) << "an unknown item keeps the gift time";
}

TEST_F(UserInfoTest, UpdateStartsFromAResetRecord) {
    player->update(fullProfile());
    // Fills both lists so that the second update has something to remove. The gift and the
    // achievement are not part of the profile message, yet they must go as well.
    player->addGift(givenGift(1, 5), kNow);
    player->achievements.push_back({1, 1, 1, 10});

    // The record already holds 150, 2 and "hello" for the like time, title and signature. With
    // those fields absent from the message, an update that only copied what is present would leave
    // the old values standing.
    msg_user_info bare = fullProfile();
    bare.clear_like_time();
    bare.clear_roominfo();
    bare.clear_title();
    bare.clear_signature();
    player->update(bare);

    EXPECT_EQ(player->likeTime, 0);
    EXPECT_EQ(player->title, 0);
    EXPECT_EQ(player->signature, "");
    EXPECT_FALSE(player->inRoom());
    EXPECT_EQ(player->game, 0);
    EXPECT_EQ(player->seatId, -1);
    EXPECT_TRUE(player->gifts.empty()) << "a profile without gifts leaves none";
    EXPECT_TRUE(player->achievements.empty());
}

TEST_F(UserInfoTest, GiftExpiryNeverWrapsIntoThePast) {
    msg_user_info info = fullProfile();
    // 4,294,967,295 + 600 does not fit the signed 32-bit expiry, so the sum must be made in a
    // wider type and held at INT32_MAX. Cut to 32 bits it would come out as 599, long past.
    addGiftInfo(info, 1, UINT32_MAX);
    player->update(info);
    ASSERT_EQ(player->gifts.size(), 1u);
    EXPECT_EQ(player->gifts[0].expireTime, INT32_MAX);

    // The same limit on the other path: ten seconds below INT32_MAX plus 600 is 590 too many. The
    // new gift goes to the front, so gifts[0] is now this one and no longer the gift from the
    // profile.
    player->addGift(givenGift(1, 5), std::time_t{INT32_MAX} - 10);
    EXPECT_EQ(player->gifts[0].expireTime, INT32_MAX);
}

TEST_F(UserInfoTest, ProfileListsAtMostTwentyGifts) {
    msg_user_info info = fullProfile();
    // The gift times run from 1000 to 1024. The first twenty in the message are kept, so the last
    // one left is 1019 + 600 = 1619 and the five after it are dropped.
    for (std::uint32_t i = 0; i < 25; ++i)
        addGiftInfo(info, 1, 1000 + i);
    player->update(info);
    ASSERT_EQ(player->gifts.size(), UserInfo::kMaxGifts);
    EXPECT_EQ(player->gifts.front().expireTime, 1600) << "message order is kept";
    EXPECT_EQ(player->gifts.back().expireTime, 1619);
}

TEST_F(UserInfoTest, TwentyOneGiftsLeaveTheTwentyNewestFirst) {
    // Odd givers send the rose and even ones the cake, each a second after the one before. The
    // 21st gift pushes out the oldest, from giver 1.
    for (std::uint32_t from = 1; from <= 21; ++from)
        player->addGift(givenGift(from % 2 ? 1 : 4, from), kNow + from);

    ASSERT_EQ(player->gifts.size(), 20u);
    for (std::size_t i = 0; i < player->gifts.size(); ++i) {
        const BagGiftItem& gift = player->gifts[i];
        // Index 0 holds giver 21 and index 19 holds giver 2. Giver 21 sent a rose, so its expiry
        // is kNow + 21 + 600.
        const auto from = static_cast<std::int32_t>(21 - i);
        SCOPED_TRACE(from);
        EXPECT_EQ(gift.fromPid, from);
        EXPECT_EQ(gift.fromNick, "Giver " + std::to_string(from));
        EXPECT_EQ(gift.giftId, from % 2 ? 1 : 4);
        EXPECT_EQ(gift.expireTime, kNow + from + (from % 2 ? 600 : 1800));
    }
}

// A gift shows while the asking time is before its expiry: a rose given at kNow has 1 second left
// at kNow + 599 and no longer shows at kNow + 600. Only the newest gift is looked at. In the case
// asked at kNow + 700 the older cake would run until kNow + 1800, but the expired rose in front of
// it decides the answer.
TEST_F(UserInfoTest, LastGiftIsTheNewestWhileItShows) {
    const struct {
        const char* name;
        std::int32_t olderItem;  // 0: no older gift
        std::int32_t newestItem; // 0: no gift at all
        std::time_t askedAt;
        bool shows;
        std::int32_t secondsLeft;
    } cases[] = {
        {"no gift", 0, 0, kNow, false, 0},
        {"fresh rose", 0, 1, kNow, true, 600},
        {"last second", 0, 1, kNow + 599, true, 1},
        {"expiry reached", 0, 1, kNow + 600, false, 0},
        {"unknown item never shows", 0, kUnknownItem, kNow, false, 0},
        {"an expired newest hides a showing older cake", 4, 1, kNow + 700, false, 0},
        {"the newest counts, not the longest", 4, 1, kNow + 10, true, 590},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = UserInfo::create();
        if (c.olderItem)
            p->addGift(givenGift(c.olderItem, 1), kNow);
        // Both gifts carry the same time, so being newest depends on the order of the addGift
        // calls and not on a comparison of times.
        if (c.newestItem)
            p->addGift(givenGift(c.newestItem, 2), kNow);
        // No row expects -7, so an output left unwritten beside a true result fails the checks
        // below. The outputs are not checked when nothing shows.
        std::int32_t giftId = -7, secondsLeft = -7;
        EXPECT_EQ(p->getLastGift(giftId, secondsLeft, c.askedAt), c.shows);
        if (c.shows) {
            EXPECT_EQ(giftId, c.newestItem);
            EXPECT_EQ(secondsLeft, c.secondsLeft);
        }
    }
}

// A gift given live gets expiry 0 when its item has no catalogue entry, unlike one from a profile,
// which keeps its gift time. With 0 it never counts as showing, but it still takes a place in the
// list.
TEST_F(UserInfoTest, UnknownGiftStaysListedWithoutExpiry) {
    player->addGift(givenGift(kUnknownItem, 9), kNow);
    ASSERT_EQ(player->gifts.size(), 1u);
    EXPECT_EQ(player->gifts[0].giftId, kUnknownItem);
    EXPECT_EQ(player->gifts[0].expireTime, 0);
}

// The message states the type once for a group of cells, so the type inside each cell is ignored
// here. Callers repeat it only to fill the struct, whose fields are type, subType, getLevel and
// value.
void addInfo(msg_g2c_achievement_infos& infos, std::uint32_t type, std::initializer_list<UserAchievement> cells) {
    msg_achievement_info* info = infos.add_infos();
    info->set_achievemnttype(type);
    for (const UserAchievement& c : cells) {
        msg_achievement_cell_info* cell = info->add_subinfos();
        cell->set_achievemntsubtype(static_cast<std::uint32_t>(c.subType));
        cell->set_getlevel(static_cast<std::uint32_t>(c.getLevel));
        cell->set_value(c.value);
    }
}

// Type 1 comes twice, so pair 1/1 has a second, later record.
msg_g2c_achievement_infos achievementInfos() {
    msg_g2c_achievement_infos infos;
    infos.set_playerid(1001);
    addInfo(infos, 1, {{1, 1, 0, 5}, {1, 2, 1, 7}});
    addInfo(infos, 2, {{2, 1, 3, 1000}});
    addInfo(infos, 1, {{1, 1, 2, 99}});
    return infos;
}

TEST_F(UserInfoTest, AchievementsFlattenInMessageOrder) {
    // A leftover that the message does not contain: setAchievements must replace the list, not
    // append to it.
    player->achievements.push_back({5, 5, 5, 5});
    player->setAchievements(achievementInfos());

    const UserAchievement expected[] = {{1, 1, 0, 5}, {1, 2, 1, 7}, {2, 1, 3, 1000}, {1, 1, 2, 99}};
    ASSERT_EQ(player->achievements.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(player->achievements[i].type, expected[i].type);
        EXPECT_EQ(player->achievements[i].subType, expected[i].subType);
        EXPECT_EQ(player->achievements[i].getLevel, expected[i].getLevel);
        EXPECT_EQ(player->achievements[i].value, expected[i].value);
    }
}

// The two kinds of update write different fields: progress sets value and leaves getLevel, a
// claimed reward sets getLevel and leaves value. Both find their record by type and subType and
// take the first match.
TEST_F(UserInfoTest, AchievementUpdatesChangeTheFirstMatchOnly) {
    player->setAchievements(achievementInfos());

    msg_g2c_achievement_info_update progress;
    progress.set_achievemnttype(1);
    progress.set_achievemntsubtype(1);
    // Above the signed 64-bit maximum of about 9.2e18 but within the unsigned one of about
    // 18.4e18, so a signed step on the way would spoil it.
    progress.set_value(18'000'000'000'000'000'000u);
    player->updateAchievements(progress);

    msg_g2c_achievement_getreward reward;
    reward.set_achievemnttype(1);
    reward.set_achievemntsubtype(2);
    reward.set_getlevel(2);
    player->updateAchievements(reward);

    // No record has the pair 4/1, so this update must change nothing and the count stays at four.
    msg_g2c_achievement_getreward unknown;
    unknown.set_achievemnttype(4);
    unknown.set_achievemntsubtype(1);
    unknown.set_getlevel(1);
    player->updateAchievements(unknown);

    UserAchievement record;
    ASSERT_TRUE(player->getAchievement(1, 1, record));
    EXPECT_EQ(record.value, 18'000'000'000'000'000'000u) << "the full unsigned progress is kept";
    EXPECT_EQ(record.getLevel, 0);
    EXPECT_EQ(player->achievements[3].value, 99u) << "a later record of the pair is left alone";
    ASSERT_TRUE(player->getAchievement(1, 2, record));
    EXPECT_EQ(record.getLevel, 2);
    EXPECT_EQ(record.value, 7u);
    EXPECT_FALSE(player->getAchievement(4, 1, record)) << "an update adds no record";
    EXPECT_EQ(player->achievements.size(), 4u);
}

// Each row sets exactly one of the two member pointers, wide for the 64-bit fields and narrow for
// the 32-bit ones; the other is null and selects the branch below. The two wide values do not fit
// in 32 bits.
TEST_F(UserInfoTest, AttributeUpdateSetsOneField) {
    const struct {
        e_attr attr;
        std::int64_t value;
        std::int64_t UserInfo::*wide;
        std::int32_t UserInfo::*narrow;
    } cases[] = {
        {e_attr::exps, 6'000'000'000, &UserInfo::exp, nullptr},
        {e_attr::chip, 9'000'000'000, &UserInfo::chips, nullptr},
        {e_attr::level, 31, nullptr, &UserInfo::level},
        {e_attr::gold, 1234, nullptr, &UserInfo::gold},
        {e_attr::like, 56, nullptr, &UserInfo::like},
        {e_attr::viplevels, 4, nullptr, &UserInfo::vipLevel},
        {e_attr::vipexps, 2500, nullptr, &UserInfo::vipExp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(e_attr_Name(c.attr));
        auto p = UserInfo::create();
        p->update(fullProfile());
        // A twin with the same profile that never sees setAttr. The expected value is written into
        // it by hand, so comparing the fields afterwards proves both that the right one changed
        // and that the others did not.
        auto untouched = UserInfo::create();
        untouched->update(fullProfile());
        p->setAttr(c.attr, c.value);
        if (c.wide) {
            EXPECT_EQ((*p).*c.wide, c.value);
            (*untouched).*c.wide = c.value;
        } else {
            EXPECT_EQ((*p).*c.narrow, c.value);
            (*untouched).*c.narrow = static_cast<std::int32_t>(c.value);
        }
        EXPECT_EQ(p->exp, untouched->exp);
        EXPECT_EQ(p->chips, untouched->chips);
        EXPECT_EQ(p->level, untouched->level);
        EXPECT_EQ(p->gold, untouched->gold);
        EXPECT_EQ(p->like, untouched->like);
        EXPECT_EQ(p->vipLevel, untouched->vipLevel);
        EXPECT_EQ(p->vipExp, untouched->vipExp);
    }
}

// Presence in the message decides, not the value: sex, birthday, title and signature are not set
// in the change, so they must keep what the profile gave them.
TEST_F(UserInfoTest, ProfileChangeCopiesOnlyThePresentFields) {
    player->update(fullProfile());
    msg_g2c_set_user_info change;
    change.set_nickname("Anna");
    change.set_city("Porto");
    change.set_face(9);
    player->updateProfile(change);

    EXPECT_EQ(player->nickname, "Anna");
    EXPECT_EQ(player->city, "Porto");
    EXPECT_EQ(player->face, 9);
    EXPECT_EQ(player->sex, 2);
    EXPECT_EQ(player->birthday, "1990-05-04");
    EXPECT_EQ(player->title, 2);
    EXPECT_EQ(player->signature, "hello");
}

// The seat comes from the reply to entering a room, and leaving puts it back to -1 instead of 0,
// the same value a reset record has.
TEST_F(UserInfoTest, EnteringAndLeavingARoom) {
    msg_c2g_enter_room_rsp room;
    room.set_game(5);
    room.set_roomsubtype(1);
    room.set_roomlv(2);
    room.set_roomid(42);
    room.set_seatid(3);
    player->enterRoom(room);
    EXPECT_TRUE(player->inRoom());
    EXPECT_EQ(player->game, 5);
    EXPECT_EQ(player->roomSubType, 1);
    EXPECT_EQ(player->roomLevel, 2);
    EXPECT_EQ(player->roomId, 42);
    EXPECT_EQ(player->seatId, 3);

    player->leaveRoom();
    EXPECT_FALSE(player->inRoom());
    EXPECT_EQ(player->game, 0);
    EXPECT_EQ(player->roomSubType, 0);
    EXPECT_EQ(player->roomLevel, 0);
    EXPECT_EQ(player->seatId, -1);
}

TEST_F(UserInfoTest, ResetClearsEverything) {
    // A newly created record must already equal a reset one, so code may use either as its
    // starting point.
    expectReset(*player);
    msg_user_info info = fullProfile();
    addGiftInfo(info, 1, 1000);
    player->update(info);
    player->setAchievements(achievementInfos());
    // Set by hand because update leaves the seat at -1, and without it the reset of this field
    // would go untested.
    player->seatId = 2;
    player->reset();
    expectReset(*player);
}

} // namespace
