#pragma once

#include <map>
#include <string>

namespace soundgen {

// What a placeholder sound imitates; each kind has its own recipe and parameters.
enum class SoundKind {
    Click,
    Popup,
    Chips,
    Pickup,
    Card,
    Spin,
    Bounce,
    Whirr,
    Thunk,
    WildStop,
    Chime,
    Win,
    Lose,
    Fanfare,
    Sparkle,
    Pop,
    Music
};

struct SoundEntry {
    SoundKind kind = SoundKind::Click;
    // Below the output folder, as the client names it.
    std::string path;
    double seconds = 0;
    // Named numbers of the kind's recipe; a missing one takes the recipe's default.
    std::map<std::string, double> params;

    double param(const std::string& name, double fallback) const {
        const auto found = params.find(name);
        return found == params.end() ? fallback : found->second;
    }
    // Music and the roulette wheel are played in a loop: their end must run into their start.
    bool loops() const { return kind == SoundKind::Music || kind == SoundKind::Spin; }
};

} // namespace soundgen
