/*
 * Makes a plain view on the heap, held by a RefPtr.
 */
#include "engine/base/GameView.h"

namespace engine {

RefPtr<GameView> GameView::create(const std::string& title, const Size& frameSize) {
    return RefPtr<GameView>(new GameView(title, frameSize));
}

} // namespace engine
