#pragma once

#include <set>
#include <string>

class LocalizationNode;

// The registry of every live LocalizationNode, and the run-time language switch.
class Localization {
public:
    // Only the LocalizationNode constructor and destructor call these.
    static void add(LocalizationNode* node);
    static void erase(LocalizationNode* node);

    // Loads the language (a no-op for the current one) and refreshes every registered node,
    // in address order.
    static void setLanguage(const std::string& language);

private:
    // Never destroyed, so that a node outliving the statics at exit can still unregister.
    static std::set<LocalizationNode*>& _set();
};
