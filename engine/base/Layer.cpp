/*
 * Sizes each new layer to the director's visible area as it stands then.
 */
#include "engine/base/Layer.h"

#include "engine/base/Director.h"

namespace engine {

RefPtr<Layer> Layer::create() { return RefPtr<Layer>(new Layer()); }

Layer::Layer() { setContentSize(Director::getInstance().getVisibleSize()); }

} // namespace engine
