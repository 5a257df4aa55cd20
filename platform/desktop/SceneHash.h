#pragma once

#include <string>

namespace engine {
class Node;
}

// A short fingerprint of what a scene shows: the driver's dump of it, hashed. Two runs that
// show the same nodes, boxes, texts and pictures get the same text; recordings keep it so that
// a replay can tell that it reached the screen the recorded session reached.
class SceneHash {
public:
    // Sixteen hex digits.
    static std::string of(const engine::Node& root);
    // The running scene's, or the empty text before the first scene.
    static std::string ofRunningScene();
    static std::string runningSceneName();
};
