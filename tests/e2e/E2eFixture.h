#pragma once

#include "LumoraClient.h"
#include "SandboxServer.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A temporary folder with a sandbox server running on free ports, and the client's data
// folder inside it: every test is a first start against an empty database.
class E2eFixture : public ::testing::Test {
protected:
    using Json = LumoraClient::Json;

    E2eFixture() : E2eFixture(std::vector<std::string>{}) {}
    explicit E2eFixture(const std::vector<std::string>& serverArgs) : server(folder.path(), serverArgs) {}

    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_EQ(server.error(), "");
    }

    LumoraClient::Setup setup() const {
        LumoraClient::Setup fresh;
        fresh.dataDir = folder / "data";
        fresh.serverPort = server.loginPort();
        return fresh;
    }

    // The answer of a command that must succeed; a failure names the command and its error.
    static Json must(LumoraClient& client, const Json& command) {
        const Json answer = client.send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << ": " << answer.dump();
        return answer;
    }

    // Every player's chips as the server has committed them, by uid.
    std::vector<std::int64_t> storedChips() const;
    // The chips of the player who joined first, or -1 when there is none.
    std::int64_t firstPlayersChips() const;

    // The English text of a strings key, as the client shows it.
    static std::string text(const std::string& key);
    // The first node of a dump with this name.
    static std::optional<Json> findByName(const Json& node, const std::string& name);
    // A PNG of this size that shows more than one colour.
    static void expectPicture(const std::string& path, int width, int height);

    test_support::TemporaryFolder folder{"lumora-e2e"};
    SandboxServer server;
};

} // namespace e2e
