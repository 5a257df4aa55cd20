#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Hides and shows the node `times` times over the duration; restores its visibility when stopped.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    Blink* clone() const override { return new Blink(getDuration(), _times); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    Blink(float duration, int times) : ActionInterval(duration), _times(times > 0 ? times : 1) {}
    int _times;
    bool _originalVisible = true;
};

} // namespace engine
