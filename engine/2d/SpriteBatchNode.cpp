/*
 * Builds a parent node that holds a shared texture, loaded through the texture cache or passed in;
 * a node is returned even without a texture.
 */
#include "engine/2d/SpriteBatchNode.h"

#include "engine/2d/TextureCache.h"

namespace engine {

SpriteBatchNode::SpriteBatchNode(Texture2D* texture) : _texture(texture) {}

RefPtr<SpriteBatchNode> SpriteBatchNode::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance().addImage(file));
}

RefPtr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Texture2D* texture) {
    return RefPtr<SpriteBatchNode>(new SpriteBatchNode(texture));
}

} // namespace engine
