/*
 * Ties registration to construction and destruction, so no destroyed node stays registered.
 */
#include "core/LocalizationNode.h"

#include "core/Localization.h"

LocalizationNode::LocalizationNode() { Localization::add(this); }

LocalizationNode::~LocalizationNode() { Localization::erase(this); }
