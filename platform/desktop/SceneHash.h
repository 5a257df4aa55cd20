#pragma once

#include <string>

// A short fingerprint of what the running scene shows, made from the driver's dump of it: a
// hash of the whole dump, and one short hash per node, in the dump's order, of what that node
// itself shows. Two runs that show the same nodes, boxes, texts and pictures get the same
// fingerprint; recordings keep it so that a replay can tell that it reached the screen the
// recorded session reached, and name the first node that differs when it did not.
class SceneHash {
public:
    struct Print {
        // The scene's class name; empty before the first scene.
        std::string scene;
        // Sixteen hex digits.
        std::string hash;
        // Eight hex digits per node.
        std::string nodes;
    };

    static Print ofRunningScene();
    // The first node of the running scene, in the dump's order, whose own hash is not the
    // recorded one: its name path and what it shows now.
    static std::string firstDifference(const std::string& recordedNodes);
};
