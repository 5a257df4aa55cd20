// Sections: binding, user info, profile edits.
#include "server/services/AccountService.h"

#include "common/ResultCodes.h"
#include "server/core/PasswordHasher.h"
#include "server/core/TextRules.h"
#include "server/data/Accounts.h"
#include "server/data/Gifts.h"
#include "server/data/Likes.h"
#include "server/rooms/GiftInfo.h"
#include "server/rooms/RoomService.h"
#include "server/services/Request.h"
#include "server/services/Router.h"
#include "server/sessions/Client.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace server {

namespace {

constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 128;
constexpr int kShownGifts = 20;
// A nickname counts characters, not bytes, so that names in any script have the same room.
constexpr std::size_t kMaxNicknameCharacters = 16;
// UTF-8 needs at most four bytes for a character, so 16 characters fit in 64 bytes and this limit
// never cuts off a name that the character limit allows.
constexpr std::size_t kMaxNicknameBytes = 4 * kMaxNicknameCharacters;
constexpr int kFirstBirthYear = 1900;
constexpr int kLastBirthYear = 2100;
constexpr std::size_t kMaxCity = 32;
constexpr std::size_t kMaxSignature = 120;
constexpr std::int32_t kFaces = 10;

// Counts every byte except UTF-8 continuation bytes, which have the bit pattern 10xxxxxx. "é" is
// stored as C3 A9: C3 is counted, A9 is not, so the result is 1. A combining mark is a code point
// of its own and counts separately.
std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

// Names are shown on seats and leaderboards beside other players' names: no blanks at either
// end, where they would make two players look alike.
bool isNickname(const std::string& text) {
    // The emptiness test has to stand before front() and back(), which are undefined on an empty
    // string.
    return TextRules::isPlainText(text, kMaxNicknameBytes) && !text.empty() && text.front() != ' ' &&
           text.back() != ' ' && characterCount(text) <= kMaxNicknameCharacters;
}

// Checks nothing itself: the caller must have made sure that the range lies inside the text and
// holds only the digits 0 to 9. For "1987" the value grows 1, 19, 198, 1987.
int digitsAt(const std::string& text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "YYYY-MM-DD" of a day the calendar has; the empty text clears the birthday.
bool isBirthday(const std::string& text) {
    if (text.empty())
        return true;
    // The exact length keeps all the fixed positions used below inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const int year = digitsAt(text, 0, 4);
    if (year < kFirstBirthYear || year > kLastBirthYear)
        return false;
    // The calendar type accepts any month and day numbers when built; only ok() tells whether the
    // day exists. "2024-02-29" passes, while "2023-02-29" and "2024-13-01" are refused.
    const std::chrono::year_month_day day{std::chrono::year(year),
                                          std::chrono::month(static_cast<unsigned>(digitsAt(text, 5, 2))),
                                          std::chrono::day(static_cast<unsigned>(digitsAt(text, 8, 2)))};
    return day.ok();
}

// Asking for the mutable sub-message already marks it as present in the reply, so this is called
// only for a player who is in a room.
void fillRoom(msg_user_info& info, const Room& room) {
    msg_player_roominfo* shown = info.mutable_roominfo();
    shown->set_game(room.kind().game);
    shown->set_roomsubtype(room.kind().subType);
    shown->set_roomlv(room.kind().level);
    shown->set_roomid(room.roomId());
}

} // namespace

AccountService::AccountService(Router& router, Accounts& accounts, Gifts& gifts, Likes& likes, const RoomService& rooms,
                               Sessions& sessions, PasswordHasher& hasher)
    : _accounts(accounts), _gifts(gifts), _likes(likes), _rooms(rooms), _sessions(sessions), _hasher(hasher) {
    // The handlers capture this, so the service must live as long as the router can still dispatch
    // to them.
    router.on(MessageId{ID1_CG_ACCOUNT, ID2_C2G_BIND_ACCOUNT}, [this](Client& c, const Packet& p) { bind(c, p); });
    router.on(MessageId{ID1_CG_ACCOUNT, ID2_C2G_GET_USER_INFO}, [this](Client& c, const Packet& p) { userInfo(c, p); });
    router.on(MessageId{ID1_CG_ACCOUNT, ID2_C2G_SET_USER_INFO},
              [this](Client& c, const Packet& p) { setUserInfo(c, p); });
}

// ---- binding ----

void AccountService::bind(Client& client, const Packet& packet) {
    msg_c2g_bind_account request;
    if (!Request::parse(client, packet, request))
        return;
    // The lower-case form is used for the check, the lookup and the stored binding alike, so that
    // two spellings differing only in ASCII case count as one account.
    const std::string email = TextRules::lowercaseAscii(request.account());
    const std::size_t passwordSize = request.password().size();
    // A uid in _binding still waits for its hash. Turning away a second request here keeps one
    // player from having two bindings in progress.
    if (!TextRules::looksLikeEmail(email) || passwordSize < kMinPassword || passwordSize > kMaxPassword ||
        _binding.count(client.uid())) {
        Request::refuse(client, packet, "bad account, bad password or a binding under way");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kBindFailed);
        return;
    }
    // An empty e-mail in the record marks an account that is not bound yet. A missing record gets
    // the same answer as a bound one.
    const std::optional<PlayerRecord> player = _accounts.find(client.uid());
    if (!player || !player->email.empty()) {
        Request::refuse(client, packet, "already bound");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kDeviceAlreadyBound);
        return;
    }
    // This only gives an early answer before the costly hash. Another player may take the address
    // while the hash is computed, so finishBinding still handles EmailTaken from the actual bind.
    if (_accounts.credentials(email)) {
        Request::refuse(client, packet, "account taken");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kAccountTaken);
        return;
    }
    // The callback gets the uid and not the client, because the connection may be gone when the
    // hash is ready. The reply is then addressed through the sessions.
    const std::int32_t uid = client.uid();
    const bool queued = _hasher.hash(request.password(), [this, uid, email](const std::optional<std::string>& hash) {
        finishBinding(uid, email, hash);
    });
    if (!queued) {
        Request::refuse(client, packet, "the password checks are busy");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kBindFailed);
        return;
    }
    // Entered only once the hash is queued, so a refused request leaves no mark behind. This
    // relies on the callback running after this line: if it ran inside hash(), its erase would
    // come first and the uid would stay here, blocking later attempts.
    _binding.insert(uid);
}

// The player may have gone in the meantime; the binding is still made, only the reply is lost.
void AccountService::finishBinding(std::int32_t uid, const std::string& email, const std::optional<std::string>& hash) {
    // Removed before the result is looked at, so that the player can try again after any kind of
    // failure.
    _binding.erase(uid);
    // No hash means that hashing failed; the accounts are then left untouched and the player gets
    // the general failure code.
    const Accounts::BindResult result = hash ? _accounts.bind(uid, email, *hash) : Accounts::BindResult::Failed;
    switch (result) {
    case Accounts::BindResult::Bound: {
        msg_g2c_bind_account reply;
        reply.set_account(email);
        _sessions.send(uid, MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kAccountBound, &reply);
        return;
    }
    case Accounts::BindResult::AlreadyBound:
        _sessions.send(uid, MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kDeviceAlreadyBound);
        return;
    case Accounts::BindResult::EmailTaken:
        _sessions.send(uid, MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kAccountTaken);
        return;
    case Accounts::BindResult::Failed:
        _sessions.send(uid, MessageId{ID1_CG_ACCOUNT, ID2_G2C_BIND_ACCOUNT}, common::code::kBindFailed);
        return;
    }
}

// ---- user info ----

void AccountService::userInfo(Client& client, const Packet& packet) {
    msg_c2g_get_user_info request;
    if (!Request::parse(client, packet, request))
        return;
    // The uid comes from the request and not from the connection, so a player can look up others
    // as well as themselves.
    const std::optional<PlayerRecord> player = _accounts.find(request.uid());
    if (!player) {
        Request::refuse(client, packet, "unknown player");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO}, common::code::kAccountUnknown);
        return;
    }
    msg_user_info info;
    info.set_uid(player->uid);
    info.set_face(player->face);
    info.set_nickname(player->nickname);
    info.set_sex(player->sex);
    info.set_address(player->city);
    info.set_birthday(player->birthday);
    info.set_level(player->level);
    info.set_exp(player->exp);
    info.set_gold(player->gold);
    info.set_chips(player->chips);
    info.set_like(player->likes);
    info.set_vip_exp(player->vipExp);
    info.set_vip_level(player->vipLevel);
    // The cool-down belongs to the pair of asking player and shown player, so two clients reading
    // the same profile can get different values.
    info.set_like_time(static_cast<std::int32_t>(_likes.coolDownLeft(client.uid(), player->uid)));
    info.set_title(player->title);
    info.set_signature(player->signature);
    // For a player outside any room the room info stays unset, which the client can tell apart
    // from a room with zero values.
    if (const Room* room = _rooms.roomOf(player->uid))
        fillRoom(info, *room);
    for (const Gifts::Received& gift : _gifts.received(player->uid, kShownGifts))
        GiftInfo::fill(*info.add_giftinfos(), gift);
    client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_GET_USER_INFO}, common::code::kNone, &info);
}

// ---- profile edits ----

std::optional<ProfileChange> AccountService::validProfileChange(const msg_c2g_set_user_info& request) {
    // Titles are given by the game, not chosen by the player.
    if (request.has_title())
        return std::nullopt;
    // Faces are numbered from 1, so 1 to 10 are accepted and 0 is refused.
    if (request.has_face() && (request.face() < 1 || request.face() > kFaces))
        return std::nullopt;
    if (request.has_sex() && request.sex() != 1 && request.sex() != 2)
        return std::nullopt;
    if (request.has_nickname() && !isNickname(request.nickname()))
        return std::nullopt;
    // An empty birthday passes this check and is copied below as a present value, which is how a
    // player clears it. A field left out of the request is not changed.
    if (request.has_birthday() && !isBirthday(request.birthday()))
        return std::nullopt;
    if (request.has_city() && !TextRules::isPlainText(request.city(), kMaxCity))
        return std::nullopt;
    if (request.has_signature() && !TextRules::isPlainText(request.signature(), kMaxSignature))
        return std::nullopt;
    // Copying starts only after every field has passed, so one bad field refuses the whole
    // request. Fields that were not sent stay empty in the change.
    ProfileChange change;
    if (request.has_face())
        change.face = request.face();
    if (request.has_nickname())
        change.nickname = request.nickname();
    if (request.has_birthday())
        change.birthday = request.birthday();
    if (request.has_sex())
        change.sex = request.sex();
    if (request.has_city())
        change.city = request.city();
    if (request.has_signature())
        change.signature = request.signature();
    return change;
}

void AccountService::setUserInfo(Client& client, const Packet& packet) {
    msg_c2g_set_user_info request;
    if (!Request::parse(client, packet, request))
        return;
    const std::optional<ProfileChange> change = validProfileChange(request);
    // The order matters: the change may be dereferenced only when it holds a value. An invalid
    // field and a failed update both end in the same reply code.
    if (!change || !_accounts.updateProfile(client.uid(), *change)) {
        Request::refuse(client, packet, "profile field out of range");
        client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO}, common::code::kProfileRefused);
        return;
    }
    // The reply repeats just the fields that were accepted and written, so the client can apply
    // them without reading the whole profile again.
    msg_g2c_set_user_info reply;
    if (change->face)
        reply.set_face(*change->face);
    if (change->nickname)
        reply.set_nickname(*change->nickname);
    if (change->birthday)
        reply.set_birthday(*change->birthday);
    if (change->sex)
        reply.set_sex(*change->sex);
    if (change->city)
        reply.set_city(*change->city);
    if (change->signature)
        reply.set_signature(*change->signature);
    client.send(MessageId{ID1_CG_ACCOUNT, ID2_G2C_SET_USER_INFO}, common::code::kProfileSaved, &reply);
}

} // namespace server
