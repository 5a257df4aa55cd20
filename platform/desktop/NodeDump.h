#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {
class Node;
}

// The driver's picture of a scene: for each visible node its class, name, tag, world box in
// design coordinates, effective opacity, and what it shows: "text" for anything that shows
// text (what is on screen: a password field's mask, an empty field's placeholder), "picture"
// for anything that shows a picture or an atlas frame. Hidden nodes and their subtrees are
// left out.
class NodeDump {
public:
    // Null for a hidden node.
    static nlohmann::ordered_json describe(const engine::Node& node);
    static std::optional<std::string> textOf(const engine::Node& node);
    static std::optional<std::string> pictureOf(const engine::Node& node);
};
