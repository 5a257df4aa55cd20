#pragma once

#include <optional>
#include <string>

namespace engine {

// Picture sizes read from file headers (PNG, JPEG) without decoding the pixels.
class ImageHeader {
public:
    struct Dimensions {
        int width = 0;
        int height = 0;
    };

    // Nothing for another format or a header that is cut short or malformed.
    static std::optional<Dimensions> readSize(const std::string& fullPath);
    // Whether the file starts like a PNG or a JPEG, whatever follows.
    static bool hasKnownSignature(const std::string& fullPath);
};

} // namespace engine
