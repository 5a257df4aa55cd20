#pragma once

#include "engine/base/Node.h"

namespace engine {

// The root of what the director shows; it takes the visible size.
class Scene : public Node {
public:
    static RefPtr<Scene> create();

protected:
    Scene();
};

} // namespace engine
