/*
 * Makes the target visible in a single step, with nothing to interpolate; without a target it does
 * nothing.
 */
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Node.h"

namespace engine {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create() { return RefPtr<Show>(new Show()); }
    Show* clone() const override { return new Show(); }

protected:
    void execute() override {
        if (getTarget())
            getTarget()->setVisible(true);
    }

private:
    Show() = default;
};

} // namespace engine
