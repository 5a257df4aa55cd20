/*
 * Turns a line given to the driver into the command a recording keeps, or into nothing if the
 * command does not act. Password text is masked by looking up the target in the running scene, so
 * the call has to come while the scene the command is meant for is still showing.
 */
#include "ReplayableCommand.h"

#include "TargetResolver.h"

#include "engine/base/Director.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Utf8.h"

#include <set>

namespace {

const std::set<std::string>& actingCommands() {
    static const std::set<std::string> names = {"tap", "drag", "type"};
    return names;
}

// Searches depth first, the node itself before its children, since a target may name a container
// around the field.
const engine::ui::TextField* textFieldAt(const engine::Node& node) {
    if (const auto* field = dynamic_cast<const engine::ui::TextField*>(&node))
        return field;
    for (const auto& child : node.getChildren()) {
        if (const auto* field = textFieldAt(*child))
            return field;
    }
    return nullptr;
}

bool typesIntoPasswordField(const nlohmann::json& command) {
    const auto target = command.find("target");
    if (target == command.end() || !target->is_string())
        return false;
    std::string unused;
    const engine::Node* node =
        TargetResolver::findNode(engine::Director::getInstance().getRunningScene(), target->get<std::string>(), unused);
    const engine::ui::TextField* field = node ? textFieldAt(*node) : nullptr;
    return field && field->isPasswordEnabled();
}

} // namespace

std::optional<nlohmann::json> ReplayableCommand::fromLine(const std::string& line) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in nullopt below.
    nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string() ||
        !actingCommands().count(command["cmd"].get<std::string>()))
        return std::nullopt;
    if (command["cmd"] == "type" && command.contains("text") && command["text"].is_string() &&
        typesIntoPasswordField(command)) {
        // Only the length survives: "abcde" is kept as "xxxxx".
        const std::size_t length = engine::ui::Utf8::length(command["text"].get<std::string>());
        command["text"] = std::string(length, 'x');
    }
    return command;
}
