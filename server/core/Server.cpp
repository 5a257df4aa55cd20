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
#include "server/data/Schema.h"
#include "server/games/ScriptedDeckSource.h"
#include "server/games/SecureDeckSource.h"
#include "server/games/baccarat/BaccaratTable.h"
#include "server/games/roulette/RouletteStakes.h"
#include "server/games/roulette/RouletteTable.h"
#include "server/games/slots/SlotsTable.h"
#include "server/games/texasholdem/TexasHoldemTable.h"
#include "server/games/videopoker/VideoPokerTable.h"
#include "server/net/Listener.h"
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

#include <fstream>
#include <map>
#include <sstream>

namespace server {

namespace {

// A session key is for the gate login that follows the login at once.
constexpr auto kSessionKeyLifetime = std::chrono::seconds(30);
constexpr std::size_t kHashingThreads = 2;
constexpr auto kCloseCheckInterval = std::chrono::milliseconds(20);
// Peers that never answer our close frame are not waited for beyond this many checks.
constexpr int kCloseChecks = 100;
// The capacity of the first step of the free-chips capacity table.
constexpr std::int64_t kFirstCapacity = 888;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool loadCatalogues(const ServerOptions& options, Catalogues& catalogues, std::string& error) {
    catalogues.items.loadFromText(readFile(options.itemsPath));
    if (catalogues.items.items().empty()) {
        error = "no gifts in " + options.itemsPath;
        return false;
    }
    catalogues.achievements.loadFromText(readFile(options.achievementsPath));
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
    std::string problem;
    std::optional<ScriptedDeckSource> script = ScriptedDeckSource::fromText(readFile(options.deckScriptPath), problem);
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
          sessions(kSessionKeyLifetime), hasher(io, kHashingThreads),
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
          login({options.minVersion, options.advertisedGateHost(), 0}, accounts, sessions, hasher),
          gateListener(io, {"gate", options.bindAddress, options.gatePort, seconds(options.idleTimeoutSeconds)}, gate),
          loginListener(io, {"login", options.bindAddress, options.loginPort, seconds(options.idleTimeoutSeconds)},
                        login),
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

    // First, so that they outlive the services and tables that read and deal from them.
    Catalogues catalogues;
    std::unique_ptr<DeckSource> decks;
    boost::asio::io_context io;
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
    Listener gateListener;
    Listener loginListener;
    boost::asio::signal_set signals;
    boost::asio::steady_timer closeCheck{io};
};

// ---- starting, running, shutting down ----

Server::Server(ServerOptions options) : _options(std::move(options)) {}

Server::~Server() = default;

bool Server::start(std::string& error) {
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
    if (!_parts->gateListener.start(error) || !_parts->loginListener.start(error))
        return false;
    _parts->login.setGatePort(_parts->gateListener.port());
    if (!_parts->verifier.configured())
        Log::line("no store public key: in-app purchases will be refused");
    return true;
}

std::uint16_t Server::loginPort() const { return _parts->loginListener.port(); }

std::uint16_t Server::gatePort() const { return _parts->gateListener.port(); }

void Server::run() {
    _parts->signals.async_wait([this](const boost::system::error_code& error, int) {
        if (!error)
            shutDown();
    });
    _parts->io.run();
    _parts->hasher.stop();
    Log::line("stopped");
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
