#pragma once

#include "engine/2d/Texture2D.h"
#include "engine/base/Node.h"

#include <string>

namespace engine {

// A plain parent for sprites that share one picture. Children draw themselves; the batch only
// holds the texture (a missing picture leaves it null).
class SpriteBatchNode : public Node {
public:
    static RefPtr<SpriteBatchNode> create(const std::string& file);
    static RefPtr<SpriteBatchNode> createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return _texture.get(); }

protected:
    explicit SpriteBatchNode(Texture2D* texture);

private:
    RefPtr<Texture2D> _texture;
};

} // namespace engine
