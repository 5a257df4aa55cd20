#pragma once

#include "SoundEntry.h"

#include <string>
#include <vector>

namespace soundgen {

// The placeholder sound list; the line format is described at the top of the manifest file.
class SoundManifest {
public:
    // False, with the line and the reason in `error`, for the first malformed line.
    bool parse(const std::string& text, std::string& error);

    const std::vector<SoundEntry>& entries() const { return _entries; }
    // The entry of a path, or null.
    const SoundEntry* find(const std::string& path) const;

    // The tempo of music when its entry gives none, in beats per minute.
    static constexpr double kDefaultTempo = 100;
    static constexpr int kBeatsPerBar = 4;

private:
    bool parseEntry(const std::vector<std::string>& fields, SoundEntry& out, std::string& error) const;
    bool parseParams(const std::vector<std::string>& fields, SoundEntry& out, std::string& error) const;

    std::vector<SoundEntry> _entries;
};

} // namespace soundgen
