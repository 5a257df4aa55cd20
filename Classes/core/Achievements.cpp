/*
 * Fills the inherited catalogue from the whole text of Achievements.txt.
 */
#include "core/Achievements.h"

#include "engine/io/FileUtils.h"

void Achievements::load() { loadFromText(engine::FileUtils::getInstance().getStringFromFile("Achievements.txt")); }
