#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels as renderers read them: 4 bytes a pixel in the order R, G, B, A (not
// premultiplied), rows top first, `pitch` bytes apart.
struct PixelView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// A picture. Its size comes from the file header, so building scenes costs no decoding; the
// pixels are decoded the first time something needs them (drawing, alpha hit tests). Sizes
// are in pixels, which are design points at the content scale of 1 the client uses.
class Texture2D : public Ref {
public:
    // The picture at `fullPath` (already resolved); null when the file is unreadable or its
    // size cannot be read.
    static RefPtr<Texture2D> createWithFile(const std::string& fullPath);
    // A picture made in memory (rendered text); `rgba` holds width * height * 4 bytes.
    static RefPtr<Texture2D> createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                              const std::string& name);
    ~Texture2D() override;

    // The resolved file path, or the name given to a picture made in memory.
    const std::string& getPath() const { return _path; }
    // The name the picture was asked for by (the texture cache's key); the path until set.
    const std::string& getName() const { return _name.empty() ? _path : _name; }
    void setName(const std::string& name) { _name = name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

    // Decodes on first use. An empty view (data null) when the file cannot be decoded; the
    // failure is reported once on stderr.
    PixelView getPixels() const;
    bool isDecoded() const;
    // The alpha at a pixel (origin top-left); nothing when outside or not decodable.
    std::optional<uint8_t> alphaAt(int x, int y) const;

private:
    struct Pixels;
    Texture2D(std::string path, int width, int height);

    std::string _path;
    std::string _name;
    int _width = 0;
    int _height = 0;
    mutable std::unique_ptr<Pixels> _pixels;
    mutable bool _decodeFailed = false;
};

} // namespace engine
