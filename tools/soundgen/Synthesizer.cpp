#include "Synthesizer.h"

#include "SoundManifest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Synthesizer
//   the voices
//   effects of the tables
//   wins and messages
//   music
//   render

namespace soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Short enough not to soften a strike, long enough not to click.
constexpr double kAttack = 0.003;
constexpr double kRelease = 0.008;
// Effects play over music; music stays under them.
constexpr float kEffectPeak = 0.85f;
constexpr float kMusicPeak = 0.45f;

double semitones(double base, double steps) { return base * std::pow(2.0, steps / 12.0); }

enum class Wave { Sine, Triangle, Square, Brass };

// ---- the voices ----

// The samples being written. A looping sound wraps what runs past its end onto its start, so
// that a tail rings on into the next round instead of stopping short.
struct Track {
    std::vector<float> samples;
    bool wraps = false;
    std::uint32_t state = 1;

    double seconds() const { return double(samples.size()) / Synthesizer::kSampleRate; }

    void add(long index, double value) {
        const long size = long(samples.size());
        if (wraps)
            index = ((index % size) + size) % size;
        if (index >= 0 && index < size)
            samples[std::size_t(index)] += float(value);
    }

    // White noise in -1..1 (xorshift32).
    double noise() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483647.5 - 1.0;
    }
};

std::uint32_t seedOf(const std::string& path) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : path)
        hash = (hash ^ c) * 16777619u;
    return hash ? hash : 1;
}

long sampleAt(double seconds) { return std::lround(seconds * Synthesizer::kSampleRate); }

double waveAt(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine: return std::sin(phase);
    // Few enough partials to stay clear of aliasing at the pitches the recipes use.
    case Wave::Triangle: return 0.81 * (std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25);
    case Wave::Square: return 0.9 * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    case Wave::Brass: {
        double sum = 0;
        for (int n = 1; n <= 6; ++n)
            sum += std::sin(n * phase) / (n * 0.8 + 0.2);
        return sum * 0.45;
    }
    }
    return 0;
}

// Attack, then an exponential fall with time constant `decay` (held when it is 0), then a
// short release at the end of the note.
double envelope(double t, double length, double decay) {
    const double attack = std::min(1.0, t / kAttack);
    const double release = std::clamp((length - t) / kRelease, 0.0, 1.0);
    const double fall = decay > 0 ? std::exp(-t / decay) : 1.0;
    return attack * release * fall;
}

struct Note {
    double start;
    double length;
    double pitch;
    // The pitch at the end; the sweep between is exponential, as the ear hears pitch.
    double pitchEnd;
    Wave wave = Wave::Sine;
    double decay = 0;
    double level = 1;
};

void tone(Track& track, const Note& note) {
    const long first = sampleAt(note.start);
    const long count = sampleAt(note.length);
    const double step = std::pow(note.pitchEnd / note.pitch, 1.0 / double(std::max(1L, count)));
    double pitch = note.pitch;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / Synthesizer::kSampleRate;
        phase += kTwoPi * pitch / Synthesizer::kSampleRate;
        pitch *= step;
        track.add(first + i, note.level * envelope(t, note.length, note.decay) * waveAt(note.wave, phase));
    }
}

void hold(Track& track, double start, double length, double pitch, Wave wave, double decay, double level) {
    tone(track, {start, length, pitch, pitch, wave, decay, level});
}

// A struck metal bar: inharmonic partials, the high ones dying first.
void bell(Track& track, double start, double pitch, double decay, double level) {
    constexpr double kRatios[] = {1.0, 2.0, 2.76, 5.4};
    constexpr double kLevels[] = {1.0, 0.45, 0.3, 0.15};
    for (int i = 0; i < 4; ++i) {
        const double partialDecay = decay / (1 + i * 0.8);
        hold(track, start, partialDecay * 6, pitch * kRatios[i], Wave::Sine, partialDecay, level * kLevels[i]);
    }
}

struct Hiss {
    double start;
    double length;
    // The band the noise is kept to, by two one-pole filters.
    double low;
    double high;
    double attack;
    double decay;
    double level;
};

void noise(Track& track, const Hiss& hiss) {
    const long first = sampleAt(hiss.start);
    const long count = sampleAt(hiss.length);
    const double keepHigh = 1 - std::exp(-kTwoPi * hiss.high / Synthesizer::kSampleRate);
    const double keepLow = 1 - std::exp(-kTwoPi * hiss.low / Synthesizer::kSampleRate);
    double belowHigh = 0, belowLow = 0;
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / Synthesizer::kSampleRate;
        belowHigh += keepHigh * (track.noise() - belowHigh);
        belowLow += keepLow * (belowHigh - belowLow);
        const double rise = hiss.attack > 0 ? std::min(1.0, t / hiss.attack) : 1.0;
        const double fall = hiss.decay > 0 ? std::exp(-std::max(0.0, t - hiss.attack) / hiss.decay) : 1.0;
        const double release = std::clamp((hiss.length - t) / kRelease, 0.0, 1.0);
        track.add(first + i, hiss.level * rise * fall * release * (belowHigh - belowLow) * 3);
    }
}

// One clay chip striking another: a click and a short, bright ring.
void clink(Track& track, double start, double pitch, double level) {
    noise(track, {start, 0.01, 1500, 12000, 0.0004, 0.003, level * 0.8});
    constexpr double kRatios[] = {1.0, 1.47, 2.09, 2.56};
    for (int i = 0; i < 4; ++i) {
        const double decay = 0.03 / (1 + i * 0.6);
        hold(track, start, decay * 5, pitch * kRatios[i], Wave::Sine, decay, level * 0.5 / (1 + i));
    }
}

// ---- effects of the tables ----

void click(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 1800);
    tone(track, {0, std::min(track.seconds(), 0.06), pitch, pitch * 0.6, Wave::Sine, 0.015, 1});
    noise(track, {0, 0.006, 1500, 9000, 0.0002, 0.002, 0.5});
}

void popup(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 660);
    const double length = track.seconds();
    tone(track, {0, length * 0.5, pitch * 0.5, pitch, Wave::Sine, length * 0.4, 0.6});
    noise(track, {0, length * 0.4, 800, 5000, length * 0.25, length * 0.08, 0.35});
    bell(track, length * 0.3, pitch * 2, 0.1, 0.45);
}

// Chips set down: a soft landing, then the chips settling, crowded at first and thinning
// out, each at its own pitch and strength as real chips are.
void chips(Track& track, const SoundEntry& entry) {
    const int count = int(entry.param("count", 3));
    const double pitch = entry.param("pitch", 2600);
    const double spread = track.seconds() * 0.6;
    tone(track, {0, 0.06, 190, 110, Wave::Sine, 0.02, 0.25 + 0.05 * count});
    clink(track, 0.004, pitch, 0.9);
    for (int i = 1; i < count; ++i) {
        const double place = (track.noise() + 1) / 2;
        clink(track, 0.004 + spread * place * place, pitch * (1 + 0.12 * track.noise()),
              0.45 + 0.2 * track.noise() + 0.3 * (1 - place));
    }
}

void pickup(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 3000);
    noise(track, {0, 0.08, 1500, 6000, 0.01, 0.03, 0.3});
    clink(track, 0.01, pitch, 0.7);
    clink(track, 0.07, pitch * 1.25, 0.9);
}

// A card slid across the felt, ending in a slap where it lands.
void card(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 3000);
    const double length = track.seconds();
    const double landing = length * 0.65;
    noise(track, {0, landing + 0.02, pitch * 0.3, pitch * 2, landing * 0.7, landing * 0.2, 0.55});
    noise(track, {landing, length - landing, 400, 5000, 0.0005, 0.012, 0.9});
    tone(track, {landing, std::min(0.05, length - landing), 230, 150, Wave::Sine, 0.015, 0.3});
}

// The roulette wheel: a rumble that swells twice a round and the ball rattling over the
// frets. The number of rattles is whole, so the loop keeps its rhythm where it starts again.
void spin(Track& track, const SoundEntry& entry) {
    const double length = track.seconds();
    const long rattles = std::max(1L, std::lround(length * entry.param("rate", 9)));
    Track rumble{std::vector<float>(track.samples.size()), true, track.state};
    noise(rumble, {0, length, 60, 400, 0, 0, 0.25});
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
        const double swell = 1 + 0.35 * std::sin(kTwoPi * 2 * double(i) / double(track.samples.size()));
        track.samples[i] += float(rumble.samples[i] * swell);
    }
    for (long i = 0; i < rattles; ++i) {
        const double at = length * double(i) / double(rattles);
        noise(track, {at, 0.012, 2000, 8000, 0.0003, 0.003, 0.5});
        hold(track, at, 0.04, 1250 * (1 + 0.05 * track.noise()), Wave::Sine, 0.008, 0.35);
    }
}

// The ball dropping into a pocket: bounces that come quicker and quieter each time.
void bounce(Track& track, const SoundEntry& entry) {
    const int count = int(entry.param("count", 6));
    double gap = track.seconds() * 0.25;
    double at = 0.002;
    double level = 1;
    for (int i = 0; i < count; ++i) {
        tone(track, {at, 0.05, 950, 720, Wave::Sine, 0.012, level * 0.7});
        noise(track, {at, 0.01, 1000, 7000, 0.0003, 0.003, level * 0.6});
        at += gap;
        gap *= 0.68;
        level *= 0.72;
    }
}

// Reels set going by the start button: a press, then a ratchet that speeds up.
void whirr(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 900);
    const double length = track.seconds();
    tone(track, {0, 0.05, 1500, 900, Wave::Sine, 0.012, 0.8});
    tone(track, {0.03, length - 0.03, pitch * 0.25, pitch, Wave::Square, 0, 0.18});
    double gap = 0.08;
    for (double at = 0.05; at < length - 0.02; at += gap) {
        noise(track, {at, 0.01, 1200, 6000, 0.0003, 0.003, 0.5});
        gap = std::max(0.02, gap * 0.85);
    }
}

void thunk(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 110);
    tone(track, {0, track.seconds(), pitch * 2, pitch, Wave::Sine, 0.06, 1});
    noise(track, {0, 0.03, 200, 3000, 0.0003, 0.006, 0.6});
    clink(track, 0.004, 2200, 0.2);
}

// A reel stopping on the wild symbol: the stop, and a sparkle on top.
void wildStop(Track& track, const SoundEntry& entry) {
    thunk(track, entry);
    const double sparkle = entry.param("pitch", 110) * 8;
    constexpr double kSteps[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i)
        bell(track, 0.05 + i * 0.06, semitones(sparkle, kSteps[i]), 0.18, 0.4);
}

// ---- wins and messages ----

// Major pentatonic steps: any run of them sounds bright and never clashes.
double pentatonic(double base, int step) {
    constexpr double kSteps[] = {0, 2, 4, 7, 9};
    return semitones(base, kSteps[step % 5] + 12.0 * (step / 5));
}

// Steps of the major chord, running up through the octaves.
double chordStep(double base, int step) {
    constexpr double kSteps[] = {0, 4, 7};
    return semitones(base, kSteps[step % 3] + 12.0 * (step / 3));
}

void chime(Track& track, const SoundEntry& entry) {
    const int notes = int(entry.param("notes", 1));
    const double pitch = entry.param("pitch", 880);
    for (int i = 0; i < notes; ++i)
        bell(track, i * 0.09, pentatonic(pitch, i * 2), 0.3, 0.8);
}

// A major arpeggio that lands on the full chord; the more notes, the bigger the win.
void win(Track& track, const SoundEntry& entry) {
    const int notes = int(entry.param("notes", 3));
    const double pitch = entry.param("pitch", 523.25);
    const double length = track.seconds();
    const double gap = std::min(0.1, length * 0.45 / notes);
    for (int i = 0; i < notes; ++i) {
        hold(track, i * gap, gap * 2, chordStep(pitch, i), Wave::Triangle, gap * 1.5, 0.5);
        bell(track, i * gap, chordStep(pitch * 2, i), 0.15, 0.25);
    }
    const double landing = notes * gap;
    for (int i = 0; i < 4; ++i)
        hold(track, landing, length - landing, chordStep(pitch, i), Wave::Triangle, (length - landing) * 0.45, 0.35);
    if (notes < 6)
        return;
    for (int i = 0; i < notes; ++i)
        bell(track, landing + i * 0.05, pentatonic(pitch * 4, i), 0.2, 0.2);
}

// Falling, soft and in minor: nothing won, no harm done.
void lose(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 392);
    const double gap = track.seconds() / 3;
    constexpr double kSteps[] = {0, -3, -7};
    for (int i = 0; i < 3; ++i)
        tone(track, {i * gap, gap * (i == 2 ? 1 : 1.2), semitones(pitch, kSteps[i]),
                     semitones(pitch, kSteps[i] - (i == 2 ? 1 : 0)), Wave::Triangle, gap * 0.8, 0.6});
}

// The jackpot: three quick brass calls, a long high note over the full chord, and bells.
void fanfare(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 392);
    const double length = track.seconds();
    constexpr double kGap = 0.13;
    for (int i = 0; i < 3; ++i)
        hold(track, i * kGap, kGap * 0.8, pitch, Wave::Brass, 0, 0.45);
    const double landing = 3 * kGap;
    const double rest = length - landing;
    constexpr double kChord[] = {5, 9, 12, 17};
    for (const double step : kChord)
        hold(track, landing, rest, semitones(pitch, step), Wave::Brass, rest * 0.5, 0.3);
    for (int i = 0; i < 8; ++i)
        bell(track, landing + i * 0.07, pentatonic(semitones(pitch, 5) * 4, i), 0.25, 0.2);
}

// A gift arriving: bells running quickly upwards over a shimmer.
void sparkle(Track& track, const SoundEntry& entry) {
    const int notes = int(entry.param("notes", 6));
    const double pitch = entry.param("pitch", 1320);
    const double length = track.seconds();
    noise(track, {0, length, 6000, 14000, length * 0.3, length * 0.3, 0.15});
    const double gap = length * 0.55 / notes;
    for (int i = 0; i < notes; ++i)
        bell(track, i * gap, pentatonic(pitch, i), 0.2, 0.6);
}

// A like: two bubbly pops, the second higher.
void pop(Track& track, const SoundEntry& entry) {
    const double pitch = entry.param("pitch", 600);
    tone(track, {0, 0.09, pitch * 0.6, pitch * 1.6, Wave::Sine, 0.04, 1});
    tone(track, {0.11, 0.1, pitch * 0.8, pitch * 2, Wave::Sine, 0.045, 0.8});
}

// ---- music ----

// Eight bars of a lounge groove: bass on the strong beats, a soft pad holding each chord, a
// bell arpeggio in eighths and a quiet hat between the beats. The track wraps, so the tails
// of the last bar ring into the first.
void music(Track& track, const SoundEntry& entry) {
    const double root = entry.param("pitch", 261.63);
    const double beat = 60.0 / entry.param("tempo", SoundManifest::kDefaultTempo);
    const double bar = beat * SoundManifest::kBeatsPerBar;
    // I, vi, IV, V, I, vi, ii, V, as steps from the root.
    constexpr double kChords[8][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2},
                                      {0, 4, 7}, {-3, 0, 4}, {2, 5, 9},   {-5, -1, 2}};
    const int bars = int(std::lround(track.seconds() / bar));
    for (int b = 0; b < bars; ++b) {
        const double* chord = kChords[b % 8];
        const double start = b * bar;
        for (int i = 0; i < 3; ++i)
            hold(track, start, bar + 0.3, semitones(root, chord[i]), Wave::Sine, 0, 0.1);
        for (int i = 0; i < 2; ++i) {
            const double at = start + i * 2 * beat;
            hold(track, at, beat * 1.5, semitones(root / 2, chord[0]), Wave::Triangle, beat * 0.8, 0.5);
            tone(track, {at, 0.15, 110, 48, Wave::Sine, 0.06, 0.45});
        }
        constexpr int kArpeggio[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i < 8; ++i) {
            const double at = start + i * beat / 2;
            const int step = kArpeggio[i];
            bell(track, at, semitones(root * 2, chord[step % 3] + 12.0 * (step / 3)), 0.18, 0.12);
            noise(track, {at + beat / 4, 0.04, 7000, 14000, 0.0005, 0.012, 0.08});
        }
    }
}

// ---- render ----

using Recipe = void (*)(Track&, const SoundEntry&);

Recipe recipeOf(SoundKind kind) {
    switch (kind) {
    case SoundKind::Click: return click;
    case SoundKind::Popup: return popup;
    case SoundKind::Chips: return chips;
    case SoundKind::Pickup: return pickup;
    case SoundKind::Card: return card;
    case SoundKind::Spin: return spin;
    case SoundKind::Bounce: return bounce;
    case SoundKind::Whirr: return whirr;
    case SoundKind::Thunk: return thunk;
    case SoundKind::WildStop: return wildStop;
    case SoundKind::Chime: return chime;
    case SoundKind::Win: return win;
    case SoundKind::Lose: return lose;
    case SoundKind::Fanfare: return fanfare;
    case SoundKind::Sparkle: return sparkle;
    case SoundKind::Pop: return pop;
    case SoundKind::Music: return music;
    }
    return click;
}

// A tail that runs past the end of a sound played once is faded out rather than cut.
void fadeOut(std::vector<float>& samples) {
    const std::size_t count = std::min(samples.size(), std::size_t(sampleAt(kRelease)));
    for (std::size_t i = 0; i < count; ++i)
        samples[samples.size() - 1 - i] *= float(i) / float(count);
}

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (const float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    if (loudest <= 0)
        return;
    const float scale = peak / loudest;
    for (float& sample : samples)
        sample *= scale;
}

} // namespace

std::vector<float> Synthesizer::render(const SoundEntry& entry) {
    Track track{std::vector<float>(std::size_t(std::max(1L, sampleAt(entry.seconds)))), entry.loops(),
                seedOf(entry.path)};
    recipeOf(entry.kind)(track, entry);
    if (!entry.loops())
        fadeOut(track.samples);
    normalise(track.samples, entry.kind == SoundKind::Music ? kMusicPeak : kEffectPeak);
    return std::move(track.samples);
}

} // namespace soundgen
