/*
 * Walks the tree below a root and tests each node by comparing the path from its last name
 * backwards while climbing the parents. The climb may go past the root, so ancestors above it
 * count too.
 */
#include "engine/base/NamePath.h"

#include "engine/base/Node.h"

#include <sstream>

namespace engine {

namespace {

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        // Leading and doubled slashes leave no part: "/Panel//BtnOk" gives "Panel" and "BtnOk".
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

bool matchesPath(const Node& node, const std::vector<std::string>& parts) {
    if (parts.empty() || node.getName() != parts.back())
        return false;
    const Node* ancestor = node.getParent();
    // The test comes before the decrement, so three parts give i = 1, then 0, and a single part
    // skips the loop.
    for (size_t i = parts.size() - 1; i-- > 0;) {
        while (ancestor && ancestor->getName().empty())
            ancestor = ancestor->getParent();
        // A named ancestor that differs ends the match: "Panel/BtnOk" does not find a BtnOk inside
        // a Row inside a Panel.
        if (!ancestor || ancestor->getName() != parts[i])
            return false;
        ancestor = ancestor->getParent();
    }
    return true;
}

void collect(Node& node, const std::vector<std::string>& parts, std::vector<Node*>& out) {
    if (matchesPath(node, parts))
        out.push_back(&node);
    for (const auto& child : node.getChildren())
        collect(*child, parts, out);
}

} // namespace

std::vector<Node*> NamePath::findAll(Node* root, const std::string& path) {
    std::vector<Node*> found;
    const auto parts = splitPath(path);
    if (root && !parts.empty())
        collect(*root, parts, found);
    return found;
}

} // namespace engine
