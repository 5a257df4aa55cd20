/*
 * Keeps a set of raw node pointers and, on a language switch, loads the table first, because each
 * refresh reads its text from it.
 */
#include "core/Localization.h"

#include "core/LocalizationNode.h"
#include "core/Strings.h"

std::set<LocalizationNode*>& Localization::_set() {
    static auto* nodes = new std::set<LocalizationNode*>();
    return *nodes;
}

void Localization::add(LocalizationNode* node) { _set().insert(node); }

void Localization::erase(LocalizationNode* node) { _set().erase(node); }

void Localization::setLanguage(const std::string& language) {
    Strings::instance().load(language);
    // A refresh must not destroy the node being visited, as erasing it would invalidate the loop's
    // iterator.
    for (LocalizationNode* node : _set())
        node->refresh();
}
