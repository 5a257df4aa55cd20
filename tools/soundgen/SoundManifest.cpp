/*
 * Turns manifest text into checked sound entries, driven by two constant tables: one says which
 * parameters a kind takes, the other which values a parameter may have. The kind is resolved
 * first, because it decides which parameters are allowed, and the bar check for music comes last,
 * because it needs the tempo. The first bad line stops the reading with its reason; entries
 * accepted before it stay in the list, so the list is complete only when parse returns true.
 */
#include "SoundManifest.h"

#include "ManifestReader.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

namespace soundgen {

using toolcommon::ManifestReader;

namespace {

// Longer than any effect or loop the screens play; anything longer is a typing error.
constexpr double kMaxSeconds = 120;

// Both limits are inclusive. A range belongs to the name and not to the kind, so a click and a
// piece of music share the limits of "pitch".
struct ParamRange {
    const char* name;
    double low;
    double high;
    bool whole;
};

// The lower limits stay above 0 because the recipes divide by some of these values: tone by the
// pitch, win and sparkle by the notes, music by the tempo.
constexpr ParamRange kRanges[] = {
    {"pitch", 20, 16000, false}, {"count", 1, 32, true},    {"notes", 1, 16, true},
    {"rate", 0.5, 50, false},    {"tempo", 40, 240, false},
};

struct KindName {
    const char* name;
    SoundKind kind;
    // The parameters the kind's recipe reads, separated by blanks.
    const char* params;
};

// A new kind needs a row here and a case in recipeOf. A name in the last column must also stand in
// kRanges, or parseParams refuses it, and must match the name the recipe asks for, or the value
// has no effect.
constexpr KindName kKinds[] = {
    {"click", SoundKind::Click, "pitch"},
    {"popup", SoundKind::Popup, "pitch"},
    {"chips", SoundKind::Chips, "count pitch"},
    {"pickup", SoundKind::Pickup, "pitch"},
    {"card", SoundKind::Card, "pitch"},
    {"spin", SoundKind::Spin, "rate"},
    {"bounce", SoundKind::Bounce, "count"},
    {"whirr", SoundKind::Whirr, "pitch"},
    {"thunk", SoundKind::Thunk, "pitch"},
    {"wildstop", SoundKind::WildStop, "pitch"},
    {"chime", SoundKind::Chime, "notes pitch"},
    {"win", SoundKind::Win, "notes pitch"},
    {"lose", SoundKind::Lose, "pitch"},
    {"fanfare", SoundKind::Fanfare, "pitch"},
    {"sparkle", SoundKind::Sparkle, "notes pitch"},
    {"pop", SoundKind::Pop, "pitch"},
    {"music", SoundKind::Music, "tempo pitch"},
};

// from_chars ignores the locale, so the decimal sign is a point everywhere. The whole text must be
// used up, which refuses "1.5s", and the finite test refuses "inf" and "nan", which from_chars
// accepts.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, out);
    return status == std::errc() && stop == end && std::isfinite(out);
}

const KindName* kindNamed(const std::string& text) {
    for (const KindName& entry : kKinds) {
        if (text == entry.name)
            return &entry;
    }
    return nullptr;
}

// The last return is reached only by a kind that has no row in the table.
const KindName& nameOf(SoundKind kind) {
    for (const KindName& entry : kKinds) {
        if (entry.kind == kind)
            return entry;
    }
    return kKinds[0];
}

// Compares whole words, so "pit" does not pass for "pitch".
bool kindReads(SoundKind kind, const std::string& param) {
    std::istringstream names(nameOf(kind).params);
    for (std::string name; names >> name;) {
        if (name == param)
            return true;
    }
    return false;
}

const ParamRange* rangeOf(const std::string& name) {
    for (const ParamRange& range : kRanges) {
        if (name == range.name)
            return &range;
    }
    return nullptr;
}

// Case counts, and ".mp3" alone is too short to pass.
bool isMp3(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0; }

// A loop that ends inside a bar would stumble each time it starts again.
bool wholeBars(const SoundEntry& entry) {
    // At 100 beats per minute a bar lasts 4 * 60 / 100 = 2.4 seconds, so 19.2 seconds make 8 bars
    // and pass, while 20 seconds make 8.33 and fail.
    const double barSeconds = SoundManifest::kBeatsPerBar * 60.0 / entry.param("tempo", SoundManifest::kDefaultTempo);
    const double bars = entry.seconds / barSeconds;
    // The tolerance absorbs rounding, as lengths such as 19.2 have no exact binary form.
    return bars >= 1 && std::fabs(bars - std::round(bars)) < 1e-6;
}

} // namespace

bool SoundManifest::parse(const std::string& text, std::string& error) {
    _entries.clear();
    std::set<std::string> paths;
    return ManifestReader::forEachLine(text, [&](const std::vector<std::string>& fields, int line) {
        SoundEntry entry;
        std::string why;
        if (!parseEntry(fields, entry, why)) {
            error = ManifestReader::lineError(line, why);
            return false;
        }
        // find returns the first match, so a second entry with the same path could never be
        // reached through it. The path is copied into the set before the entry is moved away
        // below.
        if (!paths.insert(entry.path).second) {
            error = ManifestReader::lineError(line, entry.path + " is listed twice");
            return false;
        }
        _entries.push_back(std::move(entry));
        return true;
    });
}

// The pointer leads into the list and is valid only until the next parse.
const SoundEntry* SoundManifest::find(const std::string& path) const {
    for (const SoundEntry& entry : _entries) {
        if (entry.path == path)
            return &entry;
    }
    return nullptr;
}

bool SoundManifest::parseEntry(const std::vector<std::string>& fields, SoundEntry& out, std::string& error) const {
    if (fields.size() < 3) {
        error = "expected <kind> <path> <seconds> [name=value ...]";
        return false;
    }
    const KindName* kind = kindNamed(fields[0]);
    if (!kind) {
        error = "unknown kind " + fields[0];
        return false;
    }
    out.kind = kind->kind;
    out.path = fields[1];
    if (!ManifestReader::isSafeRelativePath(out.path) || !isMp3(out.path)) {
        error = "the path " + out.path + " must be a relative .mp3 path inside the output folder";
        return false;
    }
    if (!parseNumber(fields[2], out.seconds) || out.seconds <= 0 || out.seconds > kMaxSeconds) {
        error = "bad length " + fields[2] + " (seconds, above 0, at most " + std::to_string(int(kMaxSeconds)) + ")";
        return false;
    }
    if (!parseParams(fields, out, error))
        return false;
    if (out.kind == SoundKind::Music && !wholeBars(out)) {
        error = "music must last a whole number of bars of " + std::to_string(kBeatsPerBar) + " beats at its tempo";
        return false;
    }
    return true;
}

bool SoundManifest::parseParams(const std::vector<std::string>& fields, SoundEntry& out, std::string& error) const {
    for (std::size_t i = 3; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        const auto equals = field.find('=');
        // Without an equals sign this takes the whole field, which the test below then refuses.
        const std::string name = field.substr(0, equals);
        const ParamRange* range = rangeOf(name);
        if (equals == std::string::npos || !range || !kindReads(out.kind, name)) {
            error =
                "a " + std::string(nameOf(out.kind).name) + " takes only " + nameOf(out.kind).params + ", not " + field;
            return false;
        }
        double value = 0;
        // "count=32" passes, "count=33" is out of range, "count=2.5" is not whole, and "count="
        // has no number to read.
        if (!parseNumber(field.substr(equals + 1), value) || value < range->low || value > range->high ||
            (range->whole && value != std::floor(value))) {
            error = "bad value in " + field;
            return false;
        }
        // emplace keeps the first value and reports the repeat, so a later one cannot silently
        // replace it.
        if (!out.params.emplace(name, value).second) {
            error = name + " is given twice";
            return false;
        }
    }
    return true;
}

} // namespace soundgen
