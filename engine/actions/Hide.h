/*
 * Makes the node invisible once per start and leaves it so, as stopping does not restore it.
 */
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Node.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create() { return RefPtr<Hide>(new Hide()); }
    Hide* clone() const override { return new Hide(); }

protected:
    void execute() override {
        // The target is null once the action is stopped.
        if (getTarget())
            getTarget()->setVisible(false);
    }

private:
    Hide() = default;
};

} // namespace engine
