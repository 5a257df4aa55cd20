/*
 * Fills the server's options from the command line. A table maps each option that takes a value to
 * a function that checks the text and stores it; the parser looks up a name and hands over the
 * argument after it. Numbers pass a range check before they are stored, while paths and hosts only
 * have to be non-empty. The first problem ends parsing and comes back as a message, and an empty
 * message means success. Options stored before a problem stay stored, so the result is usable only
 * on success.
 */
#include "server/core/ServerOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string_view>

namespace server {

namespace {

// Both bounds are allowed, and the target keeps its old value on failure.
template <class Number>
bool parseNumber(std::string_view text, Number& out, Number lowest, Number highest) {
    Number value{};
    // from_chars skips no spaces and takes no plus sign. It also stops quietly at the first
    // character it cannot use, so the end is compared below: 12x reads as 12 but is refused. A
    // number too large for the type is an error, not a wrap, so 70000 fails as a port.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return false;
    out = value;
    return true;
}

// Port 0 is let through, since it asks for a free port. A minus sign fails, as from_chars takes
// none for an unsigned type.
bool parsePort(std::string_view text, std::uint16_t& out) { return parseNumber<std::uint16_t>(text, out, 0, 65535); }

bool parsePositive(std::string_view text, double& out) {
    double value = 0;
    // The text nan parses and passes the range check, because every comparison with it but
    // inequality is false; the negated test refuses it together with zero. So 0.5 is accepted,
    // while 0 and 2e9 are not.
    if (!parseNumber<double>(text, value, 0, 1e9) || !(value > 0) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

using Setter = std::function<bool(ServerOptions&, std::string_view)>;

// Built on the first call and shared afterwards. The keys are views of string literals, which last
// as long as the program; a key made from a temporary string would dangle.
const std::map<std::string_view, Setter>& valueOptions() {
    static const std::map<std::string_view, Setter> options = {
        {"--bind",
         [](ServerOptions& o, std::string_view v) {
             // An empty argument overwrites the default before it is refused, which does no harm
             // as long as the caller stops on the problem.
             o.bindAddress = v;
             return !v.empty();
         }},
        {"--login-port", [](ServerOptions& o, std::string_view v) { return parsePort(v, o.loginPort); }},
        {"--gate-port", [](ServerOptions& o, std::string_view v) { return parsePort(v, o.gatePort); }},
        {"--gate-host",
         [](ServerOptions& o, std::string_view v) {
             o.gateHost = v;
             return !v.empty();
         }},
        {"--db",
         [](ServerOptions& o, std::string_view v) {
             o.databasePath = v;
             return !v.empty();
         }},
        {"--items",
         [](ServerOptions& o, std::string_view v) {
             o.itemsPath = v;
             return !v.empty();
         }},
        {"--achievements",
         [](ServerOptions& o, std::string_view v) {
             o.achievementsPath = v;
             return !v.empty();
         }},
        {"--store-public-key",
         [](ServerOptions& o, std::string_view v) {
             o.storePublicKeyPath = v;
             return !v.empty();
         }},
        {"--deck-script",
         [](ServerOptions& o, std::string_view v) {
             o.deckScriptPath = v;
             return !v.empty();
         }},
        {"--make-store-keys",
         [](ServerOptions& o, std::string_view v) {
             // Each command option overwrites the command, so with two of them on one line the
             // later one wins.
             o.command = ServerOptions::Command::MakeStoreKeys;
             o.storeKeyDirectory = v;
             return !v.empty();
         }},
        {"--disable-account",
         [](ServerOptions& o, std::string_view v) {
             o.command = ServerOptions::Command::DisableAccount;
             return parseNumber<std::int32_t>(v, o.accountToDisable, 1, std::numeric_limits<std::int32_t>::max());
         }},
        {"--network-threads",
         [](ServerOptions& o, std::string_view v) { return parseNumber<std::int32_t>(v, o.networkThreads, 1, 64); }},
        {"--time-scale", [](ServerOptions& o, std::string_view v) { return parsePositive(v, o.timeScale); }},
        {"--start-time",
         [](ServerOptions& o, std::string_view v) {
             // Held in 64 bits but capped at 2147483647, so the starting moment fits a signed
             // 32-bit number.
             return parseNumber<std::int64_t>(v, o.startTime, 1, std::numeric_limits<std::int32_t>::max());
         }},
        {"--idle-timeout", [](ServerOptions& o, std::string_view v) { return parsePositive(v, o.idleTimeoutSeconds); }},
        {"--login-deadline",
         [](ServerOptions& o, std::string_view v) { return parsePositive(v, o.loginDeadlineSeconds); }},
        {"--max-connections",
         [](ServerOptions& o, std::string_view v) {
             // Zero cannot be given: the server takes it as a request to work out the limit from
             // the open-file limit.
             return parseNumber<std::int32_t>(v, o.maxConnections, 1, 1'000'000);
         }},
        {"--max-connections-per-address",
         [](ServerOptions& o, std::string_view v) {
             // A number given here replaces the derived share. With 100 connections per port that
             // share would be 25, a quarter; with 1000 it would be 64.
             return parseNumber<std::int32_t>(v, o.maxConnectionsPerAddress, 1, 1'000'000);
         }},
        {"--new-accounts-per-address",
         [](ServerOptions& o, std::string_view v) {
             return parseNumber<std::int32_t>(v, o.newAccountsPerAddress, 1, 1'000'000);
         }},
        {"--min-version",
         [](ServerOptions& o, std::string_view v) {
             return parseNumber<std::int32_t>(v, o.minVersion, 0, std::numeric_limits<std::int32_t>::max());
         }},
        {"--friend-limit",
         [](ServerOptions& o, std::string_view v) { return parseNumber<std::int32_t>(v, o.friendLimit, 1, 100000); }},
        {"--starting-chips",
         [](ServerOptions& o, std::string_view v) {
             // The 1 must be 64 bits wide, since shifting a 32-bit one by 50 is undefined. The cap
             // leaves a balance room to grow about 8192 times before it overflows.
             return parseNumber<std::int64_t>(v, o.startingChips, 0, std::int64_t{1} << 50);
         }},
        {"--starting-gold",
         [](ServerOptions& o, std::string_view v) {
             return parseNumber<std::int32_t>(v, o.startingGold, 0, std::numeric_limits<std::int32_t>::max());
         }},
    };
    return options;
}

} // namespace

std::string ServerOptions::parse(int argc, char** argv, ServerOptions& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Help ends parsing at once: a mistake before it is still reported, one after it is never
        // seen.
        if (name == "--help" || name == "-h") {
            out.command = Command::Help;
            return "";
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end())
            return "unknown option " + std::string(name);
        // Whatever follows a name is taken as its value, even another option's name: in "--db
        // --items x" the database path becomes --items, and x is then reported as unknown.
        if (i + 1 >= argc)
            return "missing value for " + std::string(name);
        // The increment steps over the value, so the message below shows the refused text rather
        // than the option's name.
        if (!option->second(out, argv[++i]))
            return "bad value for " + std::string(name) + ": " + argv[i];
    }
    return "";
}

// The brackets tell what applies when an option is left out. They are plain text, so a changed
// default or a new entry in the table needs an edit here too.
const char* ServerOptions::usage() {
    return "usage: lumora-server [options]\n"
           "  --login-port N          login server port (7001; 0 picks a free port)\n"
           "  --gate-port N           gate server port (7002; 0 picks a free port)\n"
           "  --bind ADDRESS          listening address (127.0.0.1)\n"
           "  --gate-host URL         scheme and host of the gate in login replies (ws://<bind>)\n"
           "  --db PATH               player database (lumora-server.db)\n"
           "  --items FILE            gift catalogue (res/Items.txt)\n"
           "  --achievements FILE     achievement catalogue (res/Achievements.txt)\n"
           "  --store-public-key FILE sandbox store key that signs in-app purchases (none: refused)\n"
           "  --deck-script FILE      deal the card tables' decks listed in FILE instead of shuffling\n"
           "  --network-threads N     threads serving the connections (4)\n"
           "  --time-scale X          game time runs X times faster (1)\n"
           "  --start-time UNIX       game time starts at this moment (now)\n"
           "  --idle-timeout SECONDS  close connections that send nothing for this long (60)\n"
           "  --login-deadline SECONDS close connections not logged in by then (5)\n"
           "  --max-connections N     open connections per port (what the open-file limit allows)\n"
           "  --max-connections-per-address N  per port from one address (64, at most a quarter of the above)\n"
           "  --new-accounts-per-address N     device accounts made from one address at once (20; then 1 per 30 s)\n"
           "  --min-version N         oldest client version let in (1)\n"
           "  --friend-limit N        friends per player (100)\n"
           "  --starting-chips N      chips of a new player (20000)\n"
           "  --starting-gold N       gold of a new player (50)\n"
           "  --make-store-keys DIR   write DIR/sandbox-store.key and DIR/sandbox-store.pub, then exit\n"
           "  --disable-account UID   bar a player from logging in, then exit\n";
}

// Worked out when asked for, not while parsing, so --bind and --gate-host may come in either
// order. The port is not part of it: the login service is told that separately, once the gate has
// bound its own.
std::string ServerOptions::advertisedGateHost() const { return gateHost.empty() ? "ws://" + bindAddress : gateHost; }

} // namespace server
