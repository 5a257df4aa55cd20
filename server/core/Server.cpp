// Sections: the parts and their order, starting, running and shutting down.
#include "server/core/Server.h"

#include "server/core/Catalogues.h"
#include "server/core/Clock.h"
#include "server/core/Log.h"
#include "server/core/PasswordHasher.h"
#include "server/core/PurchaseVerifier.h"
#include "server/core/StoreKeys.h"
#include "server/data/Accounts.h"
#include "server/data/Database.h"
#include "server/data/Friends.h"
#include "server/data/Gifts.h"
#include "server/data/Ledger.h"
#include "server/data/Likes.h"
#include "server/data/MonthCards.h"
#include "server/data/RoundsInFlight.h"
#include "server/data/Schema.h"
#include "server/games/ScriptedDeckSource.h"
#include "server/games/SecureDeckSource.h"
#include "server/games/baccarat/BaccaratTable.h"
#include "server/games/roulette/RouletteStakes.h"
#include "server/games/roulette/RouletteTable.h"
#include "server/games/slots/SlotsTable.h"
#include "server/games/texasholdem/TexasHoldemTable.h"
#include "server/games/videopoker/VideoPokerTable.h"
#include "server/net/CommitOrderedHandler.h"
#include "server/net/Listener.h"
#include "server/net/PacketCodec.h"
#include "server/rooms/GameList.h"
#include "server/rooms/RoomService.h"
#include "server/rooms/TableServices.h"
#include "server/services/AccountService.h"
#include "server/services/AchievementService.h"
#include "server/services/EconomyService.h"
#include "server/services/FriendService.h"
#include "server/services/GateService.h"
#include "server/services/GiftService.h"
#include "server/services/LeaderboardService.h"
#include "server/services/LoginService.h"
#include "server/services/PurchaseService.h"
#include "server/services/Router.h"
#include "server/services/SocialService.h"
#include "server/services/WelfareService.h"
#include "server/sessions/Sessions.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <thread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/resource.h>

namespace server {

namespace {

// A session key is for the gate login that follows the login at once.
constexpr auto kSessionKeyLifetime = std::chrono::seconds(30);
constexpr std::size_t kHashingThreads = 2;
// A check waits for at most one round of the checks before it: a login stays near its usual time.
constexpr std::size_t kHashingQueue = kHashingThreads * 2;
constexpr auto kCloseCheckInterval = std::chrono::milliseconds(20);
// Peers that never answer our close frame are not waited for beyond this many checks.
constexpr int kCloseChecks = 100;
// The capacity of the first step of the free-chips capacity table.
constexpr std::int64_t kFirstCapacity = 888;

// Descriptors kept for the database and its journal, the standard streams, the hashing threads,
// the signals and a margin; the two ports share the rest.
constexpr rlim_t kReservedFiles = 64;
constexpr std::size_t kMaxDefaultConnections = 100000;
constexpr std::size_t kDefaultPerAddress = 64;

// Each port holds at most this many connections at once, so that accepting one never fails for
// want of a descriptor and one port cannot starve the other.
std::size_t connectionLimit(const ServerOptions& options) {
    if (options.maxConnections > 0)
        return static_cast<std::size_t>(options.maxConnections);
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return kMaxDefaultConnections;
    const rlim_t usable = files.rlim_cur > kReservedFiles * 2 ? files.rlim_cur - kReservedFiles : files.rlim_cur / 2;
    return std::clamp<std::size_t>(static_cast<std::size_t>(usable / 2), 1, kMaxDefaultConnections);
}

// The heartbeat reads nothing from the database: it is answered even while a commit is in flight.
bool isHeartbeat(std::string_view message) {
    const std::optional<Packet> packet = PacketCodec::decode(message);
    return packet && packet->id1 == ID1_CGA && packet->id2 == ID2_C2GA_HEART_BEAT;
}

// False, naming the file and why, when it cannot be read.
bool readFile(const std::string& what, const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the " + what + " " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool loadCatalogues(const ServerOptions& options, Catalogues& catalogues, std::string& error) {
    std::string items, achievements;
    if (!readFile("gift catalogue", options.itemsPath, items, error) ||
        !readFile("achievement catalogue", options.achievementsPath, achievements, error))
        return false;
    catalogues.items.loadFromText(items);
    if (catalogues.items.items().empty()) {
        error = "no gifts in " + options.itemsPath;
        return false;
    }
    catalogues.achievements.loadFromText(achievements);
    std::map<std::int32_t, Achievement> firstLevels;
    catalogues.achievements.getAll(firstLevels);
    if (firstLevels.empty()) {
        error = "no achievements in " + options.achievementsPath;
        return false;
    }
    return true;
}

std::optional<StoreKeys::PublicKey> storeKey(const ServerOptions& options, std::string& error) {
    if (options.storePublicKeyPath.empty())
        return std::nullopt;
    std::optional<StoreKeys::PublicKey> key = StoreKeys::loadPublicKey(options.storePublicKeyPath);
    if (!key)
        error = "no public key in " + options.storePublicKeyPath;
    return key;
}

// Shuffled decks, unless a script of decks is given for scripted play.
std::unique_ptr<DeckSource> deckSource(const ServerOptions& options, std::string& error) {
    if (options.deckScriptPath.empty())
        return std::make_unique<SecureDeckSource>();
    std::string text, problem;
    if (!readFile("deck script", options.deckScriptPath, text, error))
        return nullptr;
    std::optional<ScriptedDeckSource> script = ScriptedDeckSource::fromText(text, problem);
    if (!script) {
        error = options.deckScriptPath + ": " + problem;
        return nullptr;
    }
    Log::line("dealing the decks of %s", options.deckScriptPath.c_str());
    return std::make_unique<ScriptedDeckSource>(std::move(*script));
}

} // namespace

// ---- the parts, in the order they are made (and the reverse order they go) ----

struct Server::Parts {
    Parts(const ServerOptions& options, Catalogues loaded, std::optional<StoreKeys::PublicKey> key,
          std::unique_ptr<DeckSource> deckSource)
        : catalogues(std::move(loaded)), decks(std::move(deckSource)), clock(options.timeScale, options.startTime),
          sessions(kSessionKeyLifetime), hasher(io, kHashingThreads, kHashingQueue),
          accounts(database, clock, {options.startingChips, options.startingGold, kFirstCapacity}),
          ledger(database, sessions), gifts(database, clock), friends(database, clock), likes(database, clock),
          monthCards(database, clock), verifier(key),
          achievements(router, database, ledger, sessions, catalogues.achievements),
          leaderboard(router, database, clock), tableServices{database, ledger, achievements, leaderboard, clock},
          rooms(router, sessions, accounts, gifts, games, tableServices, io, catalogues.items),
          accountService(router, accounts, gifts, likes, rooms, sessions, hasher),
          social(router, database, accounts, likes, friends, ledger, rooms, sessions),
          friendService(router, database, accounts, friends, achievements, sessions, options.friendLimit),
          economy(router, database, accounts, ledger, clock),
          purchases(router, database, ledger, monthCards, verifier, clock),
          giftService(router, database, accounts, ledger, gifts, achievements, rooms, sessions, catalogues.items),
          welfare(router, database, ledger, monthCards, clock), gate(sessions, router),
          login({options.minVersion, options.advertisedGateHost(), 0,
                 static_cast<std::size_t>(options.newAccountsPerAddress)},
                accounts, sessions, hasher),
          gateEntrance(gate, database, Database::Queue::Players, isHeartbeat),
          loginEntrance(login, database, Database::Queue::Arrivals, nullptr),
          gateListener(io, network, listenerSettings("gate", options, options.gatePort), gateEntrance),
          loginListener(io, network, listenerSettings("login", options, options.loginPort), loginEntrance),
          signals(io, SIGINT, SIGTERM) {
        gate.addPresenceListener(rooms);
        games.setTable(e_game_type_videopoker,
                       [this](TableContext& room) { return std::make_unique<VideoPokerTable>(room, *decks); });
        games.setTable(e_game_type_roulette, [](TableContext& room) { return std::make_unique<RouletteTable>(room); });
        games.setTable(e_game_type_slots, [](TableContext& room) { return std::make_unique<SlotsTable>(room); });
        games.setTable(e_game_type_baccarat,
                       BaccaratTable::maker(tableServices, *decks, [this](std::function<void()> job) {
                           boost::asio::post(io, std::move(job));
                       }));
        games.setTable(e_game_type_texasholdem, TexasHoldemTable::maker(*decks, io, tableServices));
    }

    static std::chrono::steady_clock::duration seconds(double value) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(value));
    }

    // Unless told otherwise, no one address takes more than a quarter of a port, so one client
    // cannot fill it alone.
    static Listener::Settings listenerSettings(const char* name, const ServerOptions& options, std::uint16_t port) {
        const std::size_t overall = connectionLimit(options);
        const std::size_t perAddress = options.maxConnectionsPerAddress > 0
                                           ? static_cast<std::size_t>(options.maxConnectionsPerAddress)
                                           : std::min(kDefaultPerAddress, std::max<std::size_t>(1, overall / 4));
        return {name,
                options.bindAddress,
                port,
                seconds(options.idleTimeoutSeconds),
                seconds(options.loginDeadlineSeconds),
                overall,
                perAddress};
    }

    // First, so that they outlive the services and tables that read and deal from them.
    Catalogues catalogues;
    std::unique_ptr<DeckSource> decks;
    // The game's loop, run by one thread: every service, room and table lives on it.
    boost::asio::io_context io;
    // The sockets' loop, run by the network threads; made before the services, which hold
    // connections, and gone after them.
    boost::asio::io_context network;
    Database database;
    Clock clock;
    Sessions sessions;
    PasswordHasher hasher;
    Accounts accounts;
    Ledger ledger;
    Gifts gifts;
    Friends friends;
    Likes likes;
    MonthCards monthCards;
    PurchaseVerifier verifier;
    Router router;
    GameList games;
    AchievementService achievements;
    LeaderboardService leaderboard;
    TableServices tableServices;
    RoomService rooms;
    AccountService accountService;
    SocialService social;
    FriendService friendService;
    EconomyService economy;
    PurchaseService purchases;
    GiftService giftService;
    WelfareService welfare;
    GateService gate;
    LoginService login;
    CommitOrderedHandler gateEntrance;
    CommitOrderedHandler loginEntrance;
    Listener gateListener;
    Listener loginListener;
    boost::asio::signal_set signals;
    boost::asio::steady_timer closeCheck{io};
    std::vector<std::thread> networkThreads;
};

// ---- starting, running, shutting down ----

Server::Server(ServerOptions options) : _options(std::move(options)) {}

// The network goes first, so that nothing more arrives, and the database's last groups are
// committed while the services their actions reach are still there.
Server::~Server() {
    if (!_parts)
        return;
    stopNetwork();
    _parts->database.finishGroups();
}

bool Server::start(std::string& error) {
    if (!prepare(error))
        return false;
    if (!_parts->gateListener.start(error) || !_parts->loginListener.start(error))
        return false;
    _parts->login.setGatePort(_parts->gateListener.port());
    startNetwork();
    if (!_parts->verifier.configured())
        Log::line("no store public key: in-app purchases will be refused");
    return true;
}

bool Server::prepare(std::string& error) {
    Catalogues catalogues;
    if (!loadCatalogues(_options, catalogues, error))
        return false;
    const std::optional<StoreKeys::PublicKey> key = storeKey(_options, error);
    if (!error.empty())
        return false;
    std::unique_ptr<DeckSource> decks = deckSource(_options, error);
    if (!decks)
        return false;
    _parts = std::make_unique<Parts>(_options, std::move(catalogues), key, std::move(decks));
    if (!_parts->database.open(_options.databasePath, error))
        return false;
    if (!Schema::apply(_parts->database)) {
        error = "cannot set up the tables of " + _options.databasePath;
        return false;
    }
    if (!RouletteStakes::refundUnsettled(_parts->database, _parts->ledger)) {
        error = "cannot return the stakes of an unfinished roulette round in " + _options.databasePath;
        return false;
    }
    if (!finishRoundsInFlight()) {
        error = "cannot settle the rounds a stop left unfinished in " + _options.databasePath;
        return false;
    }
    _parts->database.commitInGroups(_parts->io);
    return true;
}

ConnectionHandler& Server::loginHandler() { return _parts->loginEntrance; }

ConnectionHandler& Server::gateHandler() { return _parts->gateEntrance; }

void Server::poll() {
    do {
        _parts->io.poll();
        _parts->io.restart();
        _parts->database.settle();
    } while (_parts->database.busy());
}

// Games that can only refund a round left behind need no entry here.
bool Server::finishRoundsInFlight() {
    TableServices& services = _parts->tableServices;
    const std::map<std::int32_t, RoundsInFlight::Finisher> finishers = {
        {VideoPokerTable::kGame,
         [&services](const RoundsInFlight::Round& round) { return VideoPokerTable::finishLeftover(services, round); }},
    };
    return RoundsInFlight::finishLeftovers(_parts->database, _parts->ledger, finishers);
}

std::uint16_t Server::loginPort() const { return _parts->loginListener.port(); }

std::uint16_t Server::gatePort() const { return _parts->gateListener.port(); }

void Server::run() {
    _parts->signals.async_wait([this](const boost::system::error_code& error, int) {
        if (!error)
            shutDown();
    });
    _parts->io.run();
    stopNetwork();
    // The closes the sockets posted last reach the services, and what they changed is committed
    // before the process ends.
    _parts->io.restart();
    _parts->io.poll();
    _parts->database.finishGroups();
    _parts->hasher.stop();
    Log::line("stopped");
}

void Server::startNetwork() {
    const int threads = std::max(1, _options.networkThreads);
    for (int i = 0; i < threads; ++i)
        _parts->networkThreads.emplace_back([this] {
            const auto work = boost::asio::make_work_guard(_parts->network);
            _parts->network.run();
        });
}

void Server::stopNetwork() {
    _parts->network.stop();
    for (std::thread& thread : _parts->networkThreads)
        thread.join();
    _parts->networkThreads.clear();
}

void Server::shutDown() {
    Log::line("stopping: %zu player(s) online", _parts->sessions.onlineCount());
    _parts->loginListener.stop();
    _parts->gateListener.stop();
    waitForConnectionsToClose(kCloseChecks);
}

void Server::waitForConnectionsToClose(int checksLeft) {
    const bool allClosed = _parts->loginListener.connectionCount() == 0 && _parts->gateListener.connectionCount() == 0;
    if (allClosed || checksLeft == 0) {
        _parts->io.stop();
        return;
    }
    _parts->closeCheck.expires_after(kCloseCheckInterval);
    _parts->closeCheck.async_wait([this, checksLeft](const boost::system::error_code& error) {
        if (!error)
            waitForConnectionsToClose(checksLeft - 1);
    });
}

} // namespace server
