#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;

// Finds nodes by a name path: names separated by "/", the last one the node's own, the ones
// before it its named ancestors in order (unnamed nodes in between are skipped). Any suffix
// of the full path is a path: "Panel/BtnOk" and "BtnOk" both find the button.
class NamePath {
public:
    // Every match below and including `root`, depth first.
    static std::vector<Node*> findAll(Node* root, const std::string& path);
};

} // namespace engine
