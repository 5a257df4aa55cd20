#pragma once

namespace server {

struct ServerOptions;

// The program: parses the command line and either runs the server until SIGINT or SIGTERM, or
// does one of the one-off commands (store keys, disabling an account).
class ServerMain {
public:
    static int run(int argc, char** argv);

private:
    static int serve(const ServerOptions& options);
    static int makeStoreKeys(const ServerOptions& options);
    static int disableAccount(const ServerOptions& options);
};

} // namespace server
