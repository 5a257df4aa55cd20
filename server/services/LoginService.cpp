/*
 * Handles login requests from the first packet to the session key that the gate later redeems. The
 * packet code chooses between a device login, which may create an account, and an account login
 * with a password; both end in admit or refuse. Password checks finish later in a callback, so
 * _checking marks the connections that wait, and the throttle is told of the start and the end of
 * each check. A refusal leaves the connection open, so the client can try again on it.
 */
#include "server/services/LoginService.h"

#include "common/ResultCodes.h"
#include "server/core/Log.h"
#include "server/core/PasswordHasher.h"
#include "server/core/RefusalLog.h"
#include "server/core/TextRules.h"
#include "server/data/Accounts.h"
#include "server/net/Connection.h"
#include "server/net/MessageId.h"
#include "server/net/PacketCodec.h"
#include "server/sessions/Sessions.h"

#include "PB/message.pb.h"

namespace server {

namespace {

constexpr std::uint16_t kDeviceLogin = 0;
constexpr std::uint16_t kAccountLogin = 1;
// Longer passwords are answered as wrong without being given to the hasher.
constexpr std::size_t kMaxPassword = 128;

std::string describe(const Connection& connection) { return "login#" + std::to_string(connection.id()); }

} // namespace

// The quota reads from _settings, not from the parameter, which has been moved from by then. This
// works because _settings is declared before _newAccounts and so is initialised first.
LoginService::LoginService(Settings settings, Accounts& accounts, Sessions& sessions, PasswordHasher& hasher)
    : _settings(std::move(settings)), _accounts(accounts), _sessions(sessions), _hasher(hasher),
      _newAccounts(_settings.newAccountsPerAddress, _settings.newAccountRefill) {}

void LoginService::onOpen(const std::shared_ptr<Connection>&) {}

// The mark of a running check has to be removed here, because the callback skips finishCheck once
// the connection has closed.
void LoginService::onClose(const std::shared_ptr<Connection>& connection) {
    _checking.erase(connection->id());
    _created.erase(connection->id());
}

void LoginService::onMessage(const std::shared_ptr<Connection>& connection, std::string_view message) {
    const std::optional<Packet> packet = PacketCodec::decode(message);
    if (!packet) {
        RefusalLog::line(describe(*connection), "dropped a malformed packet");
        return;
    }
    const bool isLogin = packet->id1 == MessageId{ID1_CL, ID2_C2L_LOGIN}.id1 && packet->id2 == ID2_C2L_LOGIN;
    if (!isLogin) {
        RefusalLog::line(describe(*connection), "refused %u/%u (not a login request)", packet->id1, packet->id2);
        return;
    }
    // One check at a time per connection, and this holds for device logins too. The packet gets no
    // reply, as the answer to the earlier request is still to come.
    if (_checking.count(connection->id())) {
        RefusalLog::line(describe(*connection), "refused a login while one is being checked");
        return;
    }
    login(connection, *packet);
}

void LoginService::login(const std::shared_ptr<Connection>& connection, const Packet& packet) {
    msg_c2l_login request;
    if (!PacketCodec::parse(packet, request)) {
        refuse(connection, common::code::kLoginFailed, "malformed body");
        return;
    }
    // The version is checked before any account is looked up or created.
    if (request.version() < _settings.minVersion) {
        refuse(connection, common::code::kVersionRefused, "client version too old");
        return;
    }
    if (packet.code == kDeviceLogin) {
        deviceLogin(connection, request);
        return;
    }
    if (packet.code == kAccountLogin) {
        accountLogin(connection, request);
        return;
    }
    refuse(connection, common::code::kLoginFailed, "unknown kind of login");
}

void LoginService::deviceLogin(const std::shared_ptr<Connection>& connection, const msg_c2l_login& request) {
    if (!TextRules::isDeviceId(request.device_id())) {
        refuse(connection, common::code::kLoginFailed, "bad device identity");
        return;
    }
    // Known devices are looked up first, so that returning players use up nothing of the quota for
    // new accounts.
    std::optional<PlayerRecord> player = _accounts.findForDevice(request.device_id());
    if (!player) {
        if (!mayCreateAccount(*connection)) {
            refuse(connection, common::code::kLoginFailed, "too many new accounts");
            return;
        }
        player = _accounts.findOrCreateForDevice(request.device_id());
        _created.insert(connection->id());
    }
    if (!player) {
        refuse(connection, common::code::kLoginFailed, "database failure");
        return;
    }
    admit(connection, *player);
}

bool LoginService::mayCreateAccount(const Connection& connection) {
    // The order matters: a connection that has already made an account is turned away before the
    // quota of its address is asked. A second new device on one connection therefore takes nothing
    // from the 20 accounts an address has by default.
    return _created.count(connection.id()) == 0 && _newAccounts.take(connection.address());
}

void LoginService::accountLogin(const std::shared_ptr<Connection>& connection, const msg_c2l_login& request) {
    // The lowercase form is used both for the lookup and for the throttle, so changing capitals
    // does not start a new count. Text that does not look like an e-mail address is not looked up
    // and counts as an unknown account.
    const std::string email = TextRules::lowercaseAscii(request.account());
    const std::optional<Accounts::Credentials> credentials =
        TextRules::looksLikeEmail(email) ? _accounts.credentials(email) : std::nullopt;
    if (!credentials) {
        refuse(connection, common::code::kAccountUnknown, "unknown account");
        return;
    }
    // Such a password needs no hashing and is refused before the throttle starts, so it does not
    // count as an attempt there.
    if (request.password().empty() || request.password().size() > kMaxPassword) {
        refuse(connection, common::code::kWrongPassword, "wrong password");
        return;
    }
    // Each successful start has to be matched by one finish or cancel; checkPassword sees to that
    // on both of its paths.
    if (!_throttle.start(email, connection->address())) {
        refuse(connection, common::code::kLoginFailed, "too many wrong passwords: try again later");
        return;
    }
    checkPassword(connection, email, *credentials, request.password());
}

// The throttle hears the outcome even when the connection has gone meanwhile.
void LoginService::checkPassword(const std::shared_ptr<Connection>& connection, const std::string& email,
                                 const Accounts::Credentials& credentials, const std::string& password) {
    // The callback holds the connection weakly, so a waiting check does not keep it alive, and it
    // copies uid, e-mail and address because the references may be gone by then. It also holds a
    // plain this, so the service must outlive the checks in the queue.
    std::weak_ptr<Connection> weak = connection;
    const std::int32_t uid = credentials.uid;
    const std::string address = connection->address();
    const bool queued =
        _hasher.verify(credentials.passwordHash, password, [this, weak, uid, email, address](bool matches) {
            _throttle.finish(email, address, matches);
            const std::shared_ptr<Connection> connection = weak.lock();
            // The connection may still exist but be closed; then nobody is left to answer.
            if (connection && connection->isOpen())
                finishCheck(connection, uid, matches);
        });
    // No password was judged here, so the attempt is cancelled instead of being finished as right
    // or wrong.
    if (!queued) {
        _throttle.cancel(email, address);
        refuse(connection, common::code::kLoginFailed, "the password checks are busy");
        return;
    }
    // The callback must run after this line, not inside verify: otherwise finishCheck would erase
    // the mark before it is set, and the connection would be refused from then on. The set has no
    // lock, so callbacks and packets must not run at the same time.
    _checking.insert(connection->id());
}

void LoginService::finishCheck(const std::shared_ptr<Connection>& connection, std::int32_t uid, bool matches) {
    // The mark goes first, so that a client with a wrong password can try again on the same
    // connection.
    _checking.erase(connection->id());
    // The record is read afresh, since the account may have changed during the check; admit then
    // sees its current disabled flag.
    const std::optional<PlayerRecord> player = _accounts.find(uid);
    if (!matches || !player) {
        refuse(connection, common::code::kWrongPassword, "wrong password");
        return;
    }
    admit(connection, *player);
}

// Whichever way the player proved who it is, a disabled account goes no further.
void LoginService::admit(const std::shared_ptr<Connection>& connection, const PlayerRecord& player) {
    if (player.disabled) {
        refuse(connection, common::code::kAccountDisabled, "account disabled");
        return;
    }
    msg_l2c_login reply;
    reply.set_uid(player.uid);
    // The gate login must bring this key together with the uid, as the gate redeems the two as a
    // pair.
    reply.set_sessionkey(_sessions.issueKey(player.uid));
    reply.set_serverip(_settings.gateHost);
    // The port is read at each login, so a call to setGatePort applies to the logins after it.
    reply.set_serverport(_settings.gatePort);
    // Without an e-mail address in the record the field stays unset, rather than being sent empty.
    if (!player.email.empty())
        reply.set_account(player.email);
    connection->send(
        PacketCodec::encode(MessageId{ID1_CL, ID2_L2C_LOGIN}.id1, ID2_L2C_LOGIN, common::code::kLoginAccepted, &reply));
    connection->admit();
    Log::line("%s: uid %d logged in", describe(*connection).c_str(), player.uid);
}

// The client learns only the code, in a reply without a body; the reason goes to the log.
void LoginService::refuse(const std::shared_ptr<Connection>& connection, std::uint16_t code, const char* reason) {
    connection->send(PacketCodec::encode(MessageId{ID1_CL, ID2_L2C_LOGIN}.id1, ID2_L2C_LOGIN, code, nullptr));
    RefusalLog::line(describe(*connection), "refused a login (%s)", reason);
}

} // namespace server
