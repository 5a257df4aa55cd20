/*
 * Celebrates a win with a score board, two particle systems and an effect layout, all built once
 * and kept as children for reuse. setWinInfo stores the type and amount, showAnimation reads them
 * and starts the board plus either the stars and ring or the layout, and stopAnimation ends the
 * board and particles. Leaving the scene releases the layout's animations.
 */
#include "games/slots/WinAnimation.h"

#include "games/slots/ParticleRing.h"
#include "games/slots/ParticleStars.h"
#include "games/slots/ScoreBoard.h"

#include "PB/message.pb.h"

#include "engine/2d/TextureCache.h"
#include "engine/actions/FadeOut.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

using WinAnimation = SlotsComponent::WinAnimation;

engine::RefPtr<WinAnimation> WinAnimation::createWithWinInfo(int type, std::int64_t amount) {
    engine::RefPtr<WinAnimation> animation(new WinAnimation());
    if (!animation->initWithWinInfo(type, amount))
        return nullptr;
    return animation;
}

bool WinAnimation::initWithWinInfo(int type, std::int64_t amount) {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    _star1 = engine::RefPtr<engine::Texture2D>(textures.addImage(kStar1));
    _star2 = engine::RefPtr<engine::Texture2D>(textures.addImage(kStar2));
    if (!_star1 || !_star2)
        return false;
    setWinInfo(type, amount);

    auto board = ScoreBoard::create();
    board->setName(kScoreBoardName);
    board->setFinalScore(amount);
    addChild(board, 2);
    _board = board.get();
    // Both systems are stopped at once, so no particles appear before playStars restarts them.
    auto stars = ParticleStars::create();
    stars->stopSystem();
    addChild(stars, 1);
    _stars = stars.get();
    auto ring = ParticleRing::create();
    ring->stopSystem();
    addChild(ring, 1);
    _ring = ring.get();

    // The layout is optional: without it _effect stays null and a big win shows just the counted
    // amount.
    if (auto effect = engine::ui::LayoutReader::load(kEffectLayout)) {
        effect->setOpacity(0);
        effect->setCascadeOpacityEnabled(true);
        effect->setTouchEnabled(false);
        effect->setAnchorPoint({0.5f, 0.5f});
        effect->setPosition(0, -kEffectBelow);
        addChild(effect, 0);
        _effect = effect.get();
    }
    return true;
}

void WinAnimation::setWinInfo(int type, std::int64_t amount) {
    _type = type;
    _amount = amount;
}

void WinAnimation::showAnimation() {
    if (_type == E_SLOTS_WINTYPE_NORMAL || _amount <= 0)
        return;
    // setWinInfo doesn't reach the board, so the amount is handed over here, before show reads it.
    _board->setFinalScore(_amount);
    _board->show();
    if (_type == E_SLOTS_WINTYPE_BIG)
        playBigWin();
    else
        playStars(_type == E_SLOTS_WINTYPE_SMALL ? _star1.get() : _star2.get());
}

void WinAnimation::playBigWin() {
    if (!_effect)
        return;
    _effect->playLayoutAnimation(kEffectAnimation, false);
    // An earlier win's fade may still run and would go on lowering the opacity set next.
    _effect->stopAllActions();
    _effect->setOpacity(255);
    _effect->runAction(engine::FadeOut::create(kEffectFadeSeconds));
}

void WinAnimation::playStars(engine::Texture2D* texture) {
    for (engine::ParticleSystem* system :
         {static_cast<engine::ParticleSystem*>(_stars), static_cast<engine::ParticleSystem*>(_ring)}) {
        system->setTexture(texture);
        system->resetSystem();
    }
}

// The big-win layout isn't touched; its own two-second fade hides it.
void WinAnimation::stopAnimation() {
    _board->hide();
    _stars->stopSystem();
    _ring->stopSystem();
}

void WinAnimation::onExit() {
    if (_effect)
        _effect->releaseLayoutAnimations();
    engine::Node::onExit();
}
