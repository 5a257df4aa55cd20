#pragma once

#include "engine/base/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// What the driver's commands aim at. A target is a design point [x, y], or a name path: node
// names from the running scene down, separated by "/", unnamed nodes in between skipped, of
// which any suffix that names one node is enough ("BtnOk" when there is one, else
// "Frame/BtnOk"). When a suffix names several nodes and only one of them is visible, that one
// is meant: windows are made hidden once per scene, and a shown one repeats their names.
class TargetResolver {
public:
    struct Target {
        engine::Node* node = nullptr; // null for a point
        engine::Vec2 point;           // the point, or the centre of the node's world box
    };

    // Nullopt with the reason in `error`.
    static std::optional<Target> resolve(engine::Node* root, const nlohmann::ordered_json& target, std::string& error);
    static engine::Node* findNode(engine::Node* root, const std::string& namePath, std::string& error);
    static std::vector<engine::Node*> findAll(engine::Node* root, const std::string& namePath);
    static engine::Vec2 centreOf(const engine::Node& node);
};
