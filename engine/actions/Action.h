#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The action manager steps it once per frame with the
// frame's elapsed time until it is done.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not yet started and not yet owned: wrap it in a RefPtr.
    virtual Action* clone() const = 0;

    virtual void startWithTarget(Node* target) { _originalTarget = _target = target; }
    virtual void stop() { _target = nullptr; }
    virtual bool isDone() const = 0;
    virtual void step(float dt) = 0;
    // Progress from 0 to 1; composite actions drive their parts through it.
    virtual void update(float progress) {}

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

private:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

} // namespace engine
