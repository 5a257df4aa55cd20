#pragma once

#include "engine/actions/Action.h"
#include "engine/base/FrameStamp.h"
#include "engine/base/Node.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Steps every running action once a frame. A node keeps its actions (and is kept alive by
// them) until they end or are stopped; actions added during a frame begin in the next.
class ActionManager {
public:
    explicit ActionManager(const FrameStamp& frames) : _frames(frames) {}
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Running {
        RefPtr<Action> action;
        uint64_t armedFrame;
        bool removed = false;
    };
    struct Entry {
        RefPtr<Node> target;
        std::vector<Running> actions;
        bool paused = false;
    };

    Entry* find(const Node* target) const;
    void markRemoved(Running& running);
    void stepTarget(Entry& entry, float dt);
    void dropFinishedEntries();

    const FrameStamp& _frames;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<const Node*, Entry*> _byTarget;
    bool _updating = false;
    // Set when an action was marked removed since the finished ones were last dropped.
    bool _somethingRemoved = false;
};

} // namespace engine
