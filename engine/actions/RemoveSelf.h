#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Node.h"

namespace engine {

// Removes the node from its parent (with clean-up) at this point of a sequence.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
    RemoveSelf* clone() const override { return new RemoveSelf(); }

protected:
    void execute() override {
        if (getTarget())
            getTarget()->removeFromParentAndCleanup(true);
    }

private:
    RemoveSelf() = default;
};

} // namespace engine
