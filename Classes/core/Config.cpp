/*
 * Passes the text of Config.txt in one piece to the inherited loadFromText.
 */
#include "core/Config.h"

#include "engine/io/FileUtils.h"

void Config::load() { loadFromText(engine::FileUtils::getInstance().getStringFromFile("Config.txt")); }
