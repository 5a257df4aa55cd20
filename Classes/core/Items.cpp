/*
 * Fills the inherited gift catalogue from the text of Items.txt.
 */
#include "core/Items.h"

#include "engine/io/FileUtils.h"

void Items::load() { loadFromText(engine::FileUtils::getInstance().getStringFromFile("Items.txt")); }
