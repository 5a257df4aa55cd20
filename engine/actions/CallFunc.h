#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function) {
        return RefPtr<CallFunc>(new CallFunc(std::move(function)));
    }
    CallFunc* clone() const override { return new CallFunc(_function); }

protected:
    void execute() override {
        // Keep a copy: the function may stop the action that holds it.
        auto function = _function;
        if (function)
            function();
    }

private:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    std::function<void()> _function;
};

} // namespace engine
