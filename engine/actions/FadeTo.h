/*
 * Holds a fade whose end is fixed at construction, while its start is read from the node on
 * starting.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    // The start is left out because it belongs to a single run.
    FadeTo* clone() const override { return new FadeTo(getDuration(), _end); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    FadeTo(float duration, uint8_t end) : ActionInterval(duration), _end(end) {}

private:
    uint8_t _end;
    uint8_t _start = 255;
};

} // namespace engine
