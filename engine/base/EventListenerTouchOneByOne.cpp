/*
 * Makes listeners on the heap and hands them out held by a RefPtr.
 */
#include "engine/base/EventListenerTouchOneByOne.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

} // namespace engine
