#pragma once

#include "engine/base/Node.h"

namespace engine {

// A full-screen grouping node.
class Layer : public Node {
public:
    static RefPtr<Layer> create();

protected:
    Layer();
};

} // namespace engine
