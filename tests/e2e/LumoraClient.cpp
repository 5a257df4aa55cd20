#include "LumoraClient.h"

namespace e2e {

namespace {

// Real time for one answer; long waits in virtual time pass quickly unless the client waits
// on the server, and then no faster than the server answers.
constexpr int kAnswerMs = 60000;

} // namespace

LumoraClient::LumoraClient(const Setup& setup) {
    std::vector<std::string> args = {
        "--virtual-time", "--control",     "stdio",          "--lang",        "en",
        "--res",          LUMORA_RES_ROOT, "--art",          LUMORA_ART_ROOT, "--data-dir",
        setup.dataDir,    "--server-ip",   "ws://127.0.0.1", "--server-port", std::to_string(setup.serverPort)};
    if (setup.headless)
        args.push_back("--headless");
    args.insert(args.end(), setup.extraArgs.begin(), setup.extraArgs.end());
    _process = std::make_unique<ChildProcess>(ChildProcess::Launch{LUMORA_CLIENT_PROGRAM, args, setup.environment, ""});
}

LumoraClient::Json LumoraClient::sendLine(const std::string& command) {
    std::string line;
    if (!_process->writeLine(command) || !_process->readLine(line, kAnswerMs)) {
        return {{"ok", false}, {"error", "no answer to " + command}};
    }
    Json answer = Json::parse(line, nullptr, false);
    if (!answer.is_object())
        return {{"ok", false}, {"error", "not an answer: " + line}};
    return answer;
}

int LumoraClient::quit() {
    send({{"cmd", "quit"}});
    return _process->wait(20000);
}

} // namespace e2e
