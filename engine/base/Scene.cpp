/*
 * Builds the root node, sized from the director's visible area at construction.
 */
#include "engine/base/Scene.h"

#include "engine/base/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return RefPtr<Scene>(new Scene()); }

Scene::Scene() { setContentSize(Director::getInstance().getVisibleSize()); }

} // namespace engine
