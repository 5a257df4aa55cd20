/*
 * Holds the data of one player: server messages are copied field by field into plain members,
 * which are then read directly. A full profile resets the record before filling it, while later
 * messages change single parts such as the room, one attribute, a gift or an achievement. Gift
 * expiry times are worked out here from the catalogue's duration, and the gift list keeps its
 * newest entry in front, which the query for the last gift relies on. Achievements are found by
 * their pair of type and subtype.
 */
#include "core/UserInfo.h"

#include "core/Items.h"

#include <algorithm>
#include <limits>

namespace {

// Expiry times are 32-bit in the record; a sum past the range must not wrap into the past.
std::int32_t clampToInt32(std::int64_t value) {
    // Sums arrive in 64 bits: 2147483000 + 86400 is 2147569400, which is stored as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Leaves duration untouched when the item is unknown, so callers set it beforehand or check the
// result.
bool catalogueDuration(std::uint32_t itemId, std::int64_t& duration) {
    Item item;
    if (!Items::instance().getItem(static_cast<std::int32_t>(itemId), item))
        return false;
    duration = item.duration;
    return true;
}

BagGiftItem giftFrom(const msg_GiftInfo& info) {
    BagGiftItem gift;
    gift.giftId = static_cast<std::int32_t>(info.itemid());
    gift.fromPid = static_cast<std::int32_t>(info.playerid());
    gift.fromNick = info.playername();
    gift.fromFace = static_cast<std::int32_t>(info.playericonid());
    gift.fromSex = static_cast<std::int32_t>(info.playersex());
    // An item that the catalogue lacks expires at the gift time itself.
    std::int64_t duration = 0;
    catalogueDuration(info.itemid(), duration);
    gift.expireTime = clampToInt32(std::int64_t{info.gifttime()} + duration);
    return gift;
}

// The first record of that achievement; the ids come signed from the catalogue and unsigned
// from the server, and compare by their 32 bits.
template <class Records>
auto* findRecord(Records& records, std::uint32_t type, std::uint32_t subType) {
    // Casting both sides makes a signed -1 equal to an unsigned 4294967295.
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return static_cast<std::uint32_t>(record.type) == type && static_cast<std::uint32_t>(record.subType) == subType;
    });
    // The pointer leads into the vector, so it holds only until records are added or cleared. It
    // points to const when the vector is const.
    return found == records.end() ? nullptr : &*found;
}

UserInfo* createLocalPlayer() {
    // The local RefPtr gives up its reference on return; without the extra retain the raw pointer
    // would outlive the object.
    auto player = UserInfo::create();
    // Held for the whole process: nothing may ever release the last reference.
    player->retain();
    return player.get();
}

} // namespace

// Set during dynamic initialisation, whose order between source files is unspecified, so static
// initialisers elsewhere must not rely on it.
UserInfo* const me = createLocalPlayer();

engine::RefPtr<UserInfo> UserInfo::create() { return engine::RefPtr<UserInfo>(new UserInfo()); }

void UserInfo::reset() {
    uid = 0;
    face = 0;
    nickname.clear();
    sex = 0;
    birthday.clear();
    city.clear();
    level = 0;
    exp = 0;
    gold = 0;
    chips = 0;
    like = 0;
    vipExp = 0;
    vipLevel = 0;
    likeTime = 0;
    title = 0;
    signature.clear();
    leaveRoom();
    gifts.clear();
    achievements.clear();
}

void UserInfo::update(const msg_user_info& info) {
    // Resetting first keeps an old like time, room or gift from surviving a message without one.
    // It also clears the achievements, so setAchievements has to come after this call.
    reset();
    uid = info.uid();
    face = static_cast<std::int8_t>(info.face());
    nickname = info.nickname();
    sex = static_cast<std::int8_t>(info.sex());
    city = info.address();
    birthday = info.birthday();
    level = info.level();
    exp = info.exp();
    gold = info.gold();
    chips = info.chips();
    like = info.like();
    vipExp = info.vip_exp();
    vipLevel = info.vip_level();
    if (info.has_like_time())
        likeTime = info.like_time();
    title = info.title();
    signature = info.signature();
    // This room data has no seat, so seatId stays -1 until enterRoom sets it.
    if (info.has_roominfo()) {
        game = info.roominfo().game();
        roomSubType = info.roominfo().roomsubtype();
        roomLevel = info.roominfo().roomlv();
        roomId = info.roominfo().roomid();
    }
    for (const msg_GiftInfo& gift : info.giftinfos()) {
        // The message's own order is kept and its first kMaxGifts entries are taken, so its first
        // gift becomes the one that getLastGift treats as newest.
        if (gifts.size() == kMaxGifts)
            break;
        gifts.push_back(giftFrom(gift));
    }
}

// Presence decides, not content: a field sent as empty text or 0 overwrites the old value.
void UserInfo::updateProfile(const msg_g2c_set_user_info& profile) {
    if (profile.has_face())
        face = static_cast<std::int8_t>(profile.face());
    if (profile.has_nickname())
        nickname = profile.nickname();
    if (profile.has_birthday())
        birthday = profile.birthday();
    if (profile.has_title())
        title = profile.title();
    if (profile.has_sex())
        sex = static_cast<std::int8_t>(profile.sex());
    if (profile.has_city())
        city = profile.city();
    if (profile.has_signature())
        signature = profile.signature();
}

void UserInfo::setAttr(e_attr attr, std::int64_t value) {
    // The value replaces the old one and is not added to it. Experience and chips take the full 64
    // bits, the other attributes the narrowed value: 4294967301 sets gold to 5.
    const auto narrow = static_cast<std::int32_t>(value);
    switch (attr) {
    case e_attr::exps: exp = value; break;
    case e_attr::level: level = narrow; break;
    case e_attr::chip: chips = value; break;
    case e_attr::gold: gold = narrow; break;
    case e_attr::like: like = narrow; break;
    case e_attr::viplevels: vipLevel = narrow; break;
    case e_attr::vipexps: vipExp = narrow; break;
    }
}

void UserInfo::enterRoom(const msg_c2g_enter_room_rsp& room) {
    game = room.game();
    roomSubType = room.roomsubtype();
    roomLevel = room.roomlv();
    roomId = room.roomid();
    seatId = room.seatid();
}

void UserInfo::leaveRoom() {
    game = 0;
    roomSubType = 0;
    roomLevel = 0;
    roomId = 0;
    seatId = -1;
}

void UserInfo::addGift(const msg_g2c_give_gift_res& received, std::time_t now) {
    BagGiftItem gift;
    gift.giftId = static_cast<std::int32_t>(received.giftid());
    gift.fromPid = static_cast<std::int32_t>(received.frompid());
    gift.fromNick = received.frompnick();
    gift.fromFace = static_cast<std::int32_t>(received.frompface());
    gift.fromSex = static_cast<std::int32_t>(received.frompsex());
    std::int64_t duration = 0;
    // For a gift that the catalogue lacks, expireTime keeps the initial value from BagGiftItem;
    // giftFrom falls back to the gift time instead.
    if (catalogueDuration(received.giftid(), duration))
        gift.expireTime = clampToInt32(static_cast<std::int64_t>(now) + duration);
    // Inserting comes before trimming: with 20 gifts held the list grows to 21, and the resize
    // drops the last, oldest one.
    gifts.insert(gifts.begin(), std::move(gift));
    if (gifts.size() > kMaxGifts)
        gifts.resize(kMaxGifts);
}

bool UserInfo::getLastGift(std::int32_t& giftId, std::int32_t& secondsLeft, std::time_t now) const {
    if (gifts.empty())
        return false;
    const BagGiftItem& newest = gifts.front();
    // Worked out in 64 bits so that the difference cannot wrap. An expiry of 1000 at time 940
    // leaves 60 seconds; at 1000 the gift has already expired. Both outputs stay untouched when
    // the result is false.
    const std::int64_t left = std::int64_t{newest.expireTime} - static_cast<std::int64_t>(now);
    if (left <= 0)
        return false;
    giftId = newest.giftId;
    secondsLeft = clampToInt32(left);
    return true;
}

void UserInfo::setAchievements(const msg_g2c_achievement_infos& infos) {
    achievements.clear();
    for (const msg_achievement_info& info : infos.infos()) {
        // The nested message becomes a flat list, each record repeating the type of its group.
        for (const msg_achievement_cell_info& cell : info.subinfos()) {
            UserAchievement record;
            record.type = static_cast<std::int32_t>(info.achievemnttype());
            record.subType = static_cast<std::int32_t>(cell.achievemntsubtype());
            record.getLevel = static_cast<std::int32_t>(cell.getlevel());
            record.value = cell.value();
            achievements.push_back(record);
        }
    }
}

void UserInfo::updateAchievements(const msg_g2c_achievement_info_update& update) {
    // Changes the progress value and leaves getLevel alone. An achievement that setAchievements
    // did not deliver is ignored, not added.
    UserAchievement* record = findRecord(achievements, update.achievemnttype(), update.achievemntsubtype());
    if (record)
        record->value = update.value();
}

void UserInfo::updateAchievements(const msg_g2c_achievement_getreward& reward) {
    // The counterpart for a claimed reward: getLevel changes and the progress value stays.
    UserAchievement* record = findRecord(achievements, reward.achievemnttype(), reward.achievemntsubtype());
    if (record)
        record->getLevel = static_cast<std::int32_t>(reward.getlevel());
}

// Hands out a copy, so later updates do not reach it; out is untouched when there is no such
// record.
bool UserInfo::getAchievement(std::int32_t type, std::int32_t subType, UserAchievement& out) const {
    const UserAchievement* record = findRecord(achievements, type, subType);
    if (!record)
        return false;
    out = *record;
    return true;
}
