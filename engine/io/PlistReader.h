#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/io/Value.h"

namespace engine {

// Reads XML property lists whose top element is a dictionary, and the text forms in which
// they keep geometry.
class PlistReader {
public:
    // The file is found through FileUtils. A missing file or one that is not such a list gives
    // the empty map and one line on stderr naming the file.
    static ValueMap readFile(const std::string& filename);
    // The same for a list already in memory; `sourceName` names it in the stderr line.
    static ValueMap readString(const std::string& xml, const std::string& sourceName);

    // "{{x,y},{w,h}}", "{x,y}" and "{w,h}", with spaces anywhere between the parts; any other
    // text, or a number that is not finite, gives all zeros.
    static Rect rectFromString(const std::string& text);
    static Vec2 pointFromString(const std::string& text);
    static Size sizeFromString(const std::string& text);
};

} // namespace engine
