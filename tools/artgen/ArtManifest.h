#pragma once

#include "ArtEntry.h"

#include <string>
#include <vector>

namespace artgen {

// The placeholder art list; the line format is described at the top of the manifest file.
class ArtManifest {
public:
    // False, with the line and the reason in `error`, for the first malformed line.
    bool parse(const std::string& text, std::string& error);

    const std::vector<ArtEntry>& pictures() const { return _pictures; }
    const std::vector<ArtAtlas>& atlases() const { return _atlases; }

private:
    bool parseLine(const std::vector<std::string>& fields, int line, std::string& error);
    bool parseEntry(const std::vector<std::string>& fields, int line, ArtEntry& out, std::string& error) const;

    std::vector<ArtEntry> _pictures;
    std::vector<ArtAtlas> _atlases;
    bool _inAtlas = false;
};

} // namespace artgen
