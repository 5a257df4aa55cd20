/*
 * Turns a command's target into a node and a design point. A point passes through as given, while
 * a name path is looked up below `root` and answered with the centre of the node it names. When
 * nothing fits, the result is empty and `error` holds the reason; on success `error` is left
 * untouched.
 */
#include "TargetResolver.h"

#include "engine/base/NamePath.h"
#include "engine/base/Node.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

std::vector<engine::Node*> TargetResolver::findAll(engine::Node* root, const std::string& namePath) {
    return engine::NamePath::findAll(root, namePath);
}

engine::Node* TargetResolver::findNode(engine::Node* root, const std::string& namePath, std::string& error) {
    const std::vector<engine::Node*> found = findAll(root, namePath);
    if (found.empty()) {
        error = "no node \"" + namePath + "\" in " + (root ? root->getDescription() : std::string("no scene"));
        return nullptr;
    }
    if (found.size() == 1)
        return found.front();
    // Visibility is consulted once the name has proved ambiguous, so a single match is returned
    // even when hidden. Of three matches with one visible, that one wins; with two or none visible
    // the call fails and the error gives both counts.
    std::vector<engine::Node*> visible;
    std::copy_if(found.begin(), found.end(), std::back_inserter(visible),
                 [](const engine::Node* node) { return node->isVisibleInTree(); });
    if (visible.size() == 1)
        return visible.front();
    error = "\"" + namePath + "\" names " + std::to_string(found.size()) + " nodes (" + std::to_string(visible.size()) +
            " visible); give more of its path";
    return nullptr;
}

std::optional<TargetResolver::Target> TargetResolver::resolve(engine::Node* root, const nlohmann::ordered_json& target,
                                                              std::string& error) {
    if (target.is_array() && target.size() == 2 && target[0].is_number() && target[1].is_number()) {
        return Target{nullptr, {target[0].get<float>(), target[1].get<float>()}};
    }
    if (!target.is_string()) {
        error = "a target is a name path or a point [x, y]";
        return std::nullopt;
    }
    engine::Node* node = findNode(root, target.get<std::string>(), error);
    if (!node)
        return std::nullopt;
    return Target{node, centreOf(*node)};
}

engine::Vec2 TargetResolver::centreOf(const engine::Node& node) {
    const engine::Rect box = node.getWorldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}
