// Random bytes into the hand-written readers of the client that the other targets leave out: the
// picture header reader (sizes of PNG and JPEG files), the bitmap-font reader, and the property
// list reader with the text forms of rectangles, points and sizes.

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/ImageHeader.h"
#include "engine/io/PlistReader.h"
#include "engine/testing/HeadlessHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The header reader takes a path; the input goes to a file in the run's working folder.
const char* const kPicture = "fuzz-picture.bin";

void readPictureHeader(const std::string& bytes) {
    std::FILE* file = std::fopen(kPicture, "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    engine::ImageHeader::hasKnownSignature(kPicture);
    engine::ImageHeader::readSize(kPicture);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static engine::HeadlessHost* host = new engine::HeadlessHost();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readPictureHeader(bytes);
    engine::BMFontConfiguration::parse(bytes, ".", "fuzz.fnt");
    engine::PlistReader::readString(bytes, "fuzz.plist");
    engine::PlistReader::rectFromString(bytes);
    engine::PlistReader::pointFromString(bytes);
    engine::PlistReader::sizeFromString(bytes);
    return 0;
}
