// Writes the game's sound content and the sound test fixtures, all made from
// code: short synthesised effects as 16-bit WAVE files and a four-channel
// tracker module (the classic "M.K." layout) holding the game's tunes, one
// tune per group of orders.
//
//   make_sounds <repository root>
//
// writes data/Sounds/*.wav (effects, gun shots and the display's sounds), data/Music/tunes.mod and tests/fixtures/sound/*.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double PI = 3.14159265358979323846;

// ---------------------------------------------------------------- WAVE files

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutText(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::char_traits<char>::length(text));
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return static_cast<bool>(out);
}

// Mono 16-bit PCM.
bool WriteWave(const fs::path& path, int rate, const std::vector<int16_t>& frames)
{
    std::vector<uint8_t> out;
    const auto data_bytes = static_cast<uint32_t>(frames.size() * 2);
    PutText(out, "RIFF");
    Put32(out, 36 + data_bytes);
    PutText(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, data_bytes);
    for (int16_t frame : frames)
        Put16(out, static_cast<uint16_t>(frame));
    return WriteFile(path, out);
}

// A deterministic noise source, so the files come out the same every time.
class CNoise {
public:
    double Next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 4294967295.0 * 2.0 - 1.0;
    }

private:
    uint32_t _state = 0x9E3779B9u;
};

// Renders `seconds` of sound from a function of time (s) into frames in -1..1.
std::vector<int16_t> Synthesise(int rate, double seconds, const std::function<double(double)>& wave)
{
    std::vector<int16_t> frames(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < frames.size(); ++i) {
        const double value = std::clamp(wave(static_cast<double>(i) / rate), -1.0, 1.0);
        frames[i] = static_cast<int16_t>(std::lround(value * 32000.0));
    }
    return frames;
}

double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }

bool WriteEffects(const fs::path& folder)
{
    const int rate = 22050;
    CNoise noise;
    bool ok = true;
    // A falling square sweep with a fast decay.
    ok &= WriteWave(folder / "laser.wav", rate, Synthesise(rate, 0.18, [](double t) {
        const double frequency = 1800.0 - 7000.0 * t;
        return 0.5 * Square(frequency * t) * std::exp(-t * 14.0);
    }));
    // Noise through a one-pole low-pass, with a low rumble, fading out.
    double low = 0;
    ok &= WriteWave(folder / "explosion.wav", rate, Synthesise(rate, 0.9, [&](double t) {
        low += (noise.Next() - low) * 0.08;
        return (2.2 * low + 0.4 * std::sin(2 * PI * 55.0 * t)) * std::exp(-t * 4.5);
    }));
    // Three rising notes.
    ok &= WriteWave(folder / "pickup.wav", rate, Synthesise(rate, 0.24, [](double t) {
        const double frequency = t < 0.08 ? 660.0 : t < 0.16 ? 880.0 : 1320.0;
        return 0.4 * Square(frequency * t) * (1.0 - t / 0.24);
    }));
    // A short blip for menu buttons.
    ok &= WriteWave(folder / "click.wav", rate, Synthesise(rate, 0.04, [](double t) {
        return 0.5 * std::sin(2 * PI * 1200.0 * t) * (1.0 - t / 0.04);
    }));
    // A dull thud for hits on the hero.
    ok &= WriteWave(folder / "hit.wav", rate, Synthesise(rate, 0.25, [&](double t) {
        const double frequency = 160.0 - 300.0 * t;
        return (0.7 * std::sin(2 * PI * frequency * t) + 0.25 * noise.Next()) * std::exp(-t * 12.0);
    }));
    // A soft rising two-note chime for the pointer entering a menu button.
    ok &= WriteWave(folder / "btn_enter.wav", rate, Synthesise(rate, 0.09, [](double t) {
        const double frequency = t < 0.035 ? 880.0 : 1320.0;
        const double attack = std::min(1.0, t / 0.004);
        return 0.32 * attack * std::sin(2 * PI * frequency * t) * std::exp(-t * 28.0);
    }));
    // Filtered noise swelling and falling, for a panel that opens.
    double swell = 0;
    ok &= WriteWave(folder / "panel_open.wav", rate, Synthesise(rate, 0.3, [&](double t) {
        swell += (noise.Next() - swell) * (0.02 + 0.25 * t);
        return 1.6 * swell * std::sin(PI * t / 0.3);
    }));
    // A short, bright crackle for small explosions.
    double crackle = 0;
    ok &= WriteWave(folder / "expl_small.wav", rate, Synthesise(rate, 0.35, [&](double t) {
        crackle += (noise.Next() - crackle) * 0.35;
        return 1.6 * crackle * std::exp(-t * 11.0);
    }));
    // Rattling debris: noise chopped into grains that get sparser.
    double grit = 0;
    ok &= WriteWave(folder / "expl_debris.wav", rate, Synthesise(rate, 0.6, [&](double t) {
        grit += (noise.Next() - grit) * 0.2;
        const double grains = std::sin(2 * PI * (38.0 - 30.0 * t) * t) > 0.2 ? 1.0 : 0.25;
        return 1.8 * grit * grains * std::exp(-t * 5.0);
    }));
    // The ship's end: a long, deep boom under falling noise.
    double rumble = 0;
    ok &= WriteWave(folder / "expl_hero.wav", rate, Synthesise(rate, 1.6, [&](double t) {
        rumble += (noise.Next() - rumble) * 0.03;
        const double boom = std::sin(2 * PI * (70.0 - 25.0 * t) * t);
        return (3.0 * rumble + 0.6 * boom) * std::exp(-t * 2.4);
    }));
    return ok;
}

// The hero's own sounds: its death, the low-armour alarm and the shield's
// warnings.
bool WriteHeroEffects(const fs::path& folder)
{
    const int rate = 22050;
    CNoise noise;
    bool ok = true;
    // A long noise burst sliding down, with a falling tone under it.
    double low = 0;
    ok &= WriteWave(folder / "hero_die.wav", rate, Synthesise(rate, 1.4, [&](double t) {
        low += (noise.Next() - low) * (0.25 - 0.15 * t / 1.4);
        const double frequency = 220.0 - 140.0 * t;
        return (1.8 * low + 0.35 * Square(frequency * t)) * std::exp(-t * 2.6);
    }));
    // Two short two-tone beeps.
    ok &= WriteWave(folder / "alarm.wav", rate, Synthesise(rate, 0.36, [](double t) {
        const double in_beep = std::fmod(t, 0.18);
        if (in_beep > 0.14)
            return 0.0;
        const double frequency = in_beep < 0.07 ? 990.0 : 740.0;
        return 0.35 * Square(frequency * t);
    }));
    // A soft falling chime for the shield running out.
    ok &= WriteWave(folder / "shield_down.wav", rate, Synthesise(rate, 0.5, [](double t) {
        const double frequency = 1400.0 * std::exp(-t * 2.0);
        return 0.4 * std::sin(2 * PI * frequency * t) * std::exp(-t * 5.0);
    }));
    return ok;
}

// The display's sounds: the shield's warning before it ends and the tick of
// a number counting up on a statistics page.
bool WriteDisplayEffects(const fs::path& folder)
{
    const int rate = 22050;
    bool ok = true;
    // Two quick high pips, the second lower: the shield is about to go.
    ok &= WriteWave(folder / "shield_warn.wav", rate, Synthesise(rate, 0.22, [](double t) {
        const double in_pip = std::fmod(t, 0.11);
        if (in_pip > 0.06)
            return 0.0;
        const double frequency = t < 0.11 ? 1760.0 : 1320.0;
        return 0.3 * std::sin(2 * PI * frequency * t) * (1.0 - in_pip / 0.06);
    }));
    // A dry, very short tick.
    ok &= WriteWave(folder / "num_ctr.wav", rate, Synthesise(rate, 0.025, [](double t) {
        return 0.35 * Square(2400.0 * t) * std::exp(-t * 160.0);
    }));
    return ok;
}

// The player's gun sounds: short, so a held fire button does not drown the
// level, and each gun family with a voice of its own.
bool WriteGunShots(const fs::path& folder)
{
    const int rate = 22050;
    CNoise noise;
    bool ok = true;
    // Plasma: a bright falling chirp; the heavy bolt lower and doubled.
    ok &= WriteWave(folder / "plasma.wav", rate, Synthesise(rate, 0.12, [](double t) {
        const double f = 1500.0 - 7000.0 * t;
        return 0.5 * std::sin(2 * PI * f * t) * std::exp(-t * 22.0);
    }));
    ok &= WriteWave(folder / "plasma_heavy.wav", rate, Synthesise(rate, 0.22, [](double t) {
        const double f = 620.0 - 1600.0 * t;
        const double body = std::sin(2 * PI * f * t) + 0.6 * Square(f * 1.01 * t);
        return 0.4 * body * std::exp(-t * 12.0);
    }));
    // Chaingun: a dry click over a short thump.
    ok &= WriteWave(folder / "chaingun.wav", rate, Synthesise(rate, 0.07, [&](double t) {
        return (0.5 * noise.Next() * std::exp(-t * 90.0) + 0.6 * std::sin(2 * PI * 140.0 * t)) * std::exp(-t * 40.0);
    }));
    // Missile: a hiss that swells and dies away.
    double hiss = 0;
    ok &= WriteWave(folder / "missile.wav", rate, Synthesise(rate, 0.5, [&](double t) {
        hiss += (noise.Next() - hiss) * (0.08 + 0.5 * t);
        return 1.4 * hiss * std::sin(PI * t / 0.5);
    }));
    // Grenade: a hollow thunk.
    ok &= WriteWave(folder / "grenade.wav", rate, Synthesise(rate, 0.16, [&](double t) {
        const double f = 220.0 - 500.0 * t;
        return (0.8 * std::sin(2 * PI * f * t) + 0.2 * noise.Next() * std::exp(-t * 120.0)) * std::exp(-t * 18.0);
    }));
    // Lightning: a buzzing crackle that cuts in and out.
    ok &= WriteWave(folder / "zap.wav", rate, Synthesise(rate, 0.3, [&](double t) {
        const bool on = std::sin(2 * PI * 37.0 * t) + 0.6 * std::sin(2 * PI * 91.0 * t) > -0.2;
        const double buzz = Square(420.0 * t) * 0.3 + noise.Next() * 0.5;
        return on ? buzz * std::exp(-t * 6.0) : 0.0;
    }));
    return ok;
}

// ------------------------------------------------------------ tracker module
//
// Layout: a 20-byte title; 31 sample records of 30 bytes (22-byte name,
// length in words, finetune, volume 0..64, loop start and loop length in
// words, all big-endian); the number of orders, a restart byte, the 128-entry
// order table and "M.K."; then the patterns, each 64 rows of 4 cells of 4
// bytes (sample number high nibble and period, sample number low nibble and
// effect, effect parameter); then the samples as signed 8-bit data.

enum Note { C = 0, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };

// Amiga periods of octaves 1 to 3.
constexpr std::array<uint16_t, 36> PERIODS = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

struct Cell {
    uint16_t period = 0;
    uint8_t sample = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

constexpr uint8_t EFFECT_SET_VOLUME = 0xC;
constexpr uint8_t EFFECT_SET_SPEED = 0xF;

Cell Play(int note, int octave, uint8_t sample, int volume = -1)
{
    Cell cell;
    cell.period = PERIODS[static_cast<size_t>((octave - 1) * 12 + note)];
    cell.sample = sample;
    if (volume >= 0) {
        cell.effect = EFFECT_SET_VOLUME;
        cell.parameter = static_cast<uint8_t>(volume);
    }
    return cell;
}

using Pattern = std::array<std::array<Cell, 4>, 64>;

struct ModSample {
    std::string name;
    std::vector<int8_t> data;
    uint8_t volume = 64;
    bool loop = false;
};

class CModule {
public:
    std::string title;
    std::vector<ModSample> samples;  // numbered from 1
    std::vector<Pattern> patterns;
    std::vector<uint8_t> orders;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        PutName(out, title, 20);
        for (size_t i = 0; i < 31; ++i) {
            const ModSample* sample = i < samples.size() ? &samples[i] : nullptr;
            PutName(out, sample ? sample->name : "", 22);
            const auto words = static_cast<uint16_t>(sample ? sample->data.size() / 2 : 0);
            PutBig16(out, words);
            out.push_back(0);
            out.push_back(sample ? sample->volume : 0);
            PutBig16(out, 0);
            PutBig16(out, sample && sample->loop ? words : 1);
        }
        out.push_back(static_cast<uint8_t>(orders.size()));
        out.push_back(127);
        for (size_t i = 0; i < 128; ++i)
            out.push_back(i < orders.size() ? orders[i] : 0);
        PutText(out, "M.K.");
        for (const Pattern& pattern : patterns) {
            for (const auto& row : pattern) {
                for (const Cell& cell : row) {
                    out.push_back(static_cast<uint8_t>((cell.sample & 0xF0) | (cell.period >> 8)));
                    out.push_back(static_cast<uint8_t>(cell.period & 0xFF));
                    out.push_back(static_cast<uint8_t>(((cell.sample & 0x0F) << 4) | cell.effect));
                    out.push_back(cell.parameter);
                }
            }
        }
        for (const ModSample& sample : samples)
            for (int8_t value : sample.data)
                out.push_back(static_cast<uint8_t>(value));
        return out;
    }

private:
    static void PutName(std::vector<uint8_t>& out, const std::string& name, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    static void PutBig16(std::vector<uint8_t>& out, uint16_t value)
    {
        out.push_back(static_cast<uint8_t>(value >> 8));
        out.push_back(static_cast<uint8_t>(value & 0xFF));
    }
};

// One cycle of a waveform, repeated into an even-length looped sample.
std::vector<int8_t> Cycle(size_t length, size_t repeats, const std::function<double(double)>& wave)
{
    std::vector<int8_t> data;
    for (size_t r = 0; r < repeats; ++r)
        for (size_t i = 0; i < length; ++i)
            data.push_back(static_cast<int8_t>(std::lround(wave(static_cast<double>(i) / length) * 100.0)));
    return data;
}

std::vector<int8_t> Drum(size_t length, const std::function<double(double)>& wave)
{
    std::vector<int8_t> data(length);
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<int8_t>(std::lround(std::clamp(wave(static_cast<double>(i) / length), -1.0, 1.0) * 110.0));
    return data;
}

enum Instrument : uint8_t { LEAD = 1, BASS = 2, KICK = 3, HAT = 4 };

std::vector<ModSample> TuneSamples()
{
    CNoise noise;
    return {
        {"lead", Cycle(32, 8, [](double x) { return x < 0.25 ? 0.8 : -0.8; }), 44, true},
        {"bass", Cycle(64, 4, [](double x) { return 1.0 - 2.0 * x; }), 60, true},
        {"kick", Drum(1600, [](double x) { return std::sin(2 * PI * 30.0 * x * (1.2 - x)) * (1.0 - x); }), 64, false},
        {"hat", Drum(400, [&](double x) { return noise.Next() * (1.0 - x) * (1.0 - x); }), 34, false},
    };
}

// Four bars of one chord each: chord roots and the arpeggio over them.
struct Progression {
    std::array<int, 4> roots;                 // notes of octave 1
    std::array<std::array<int, 3>, 4> arps;   // notes of octave 3
};

Pattern TunePattern(const Progression& p, bool drums, int speed)
{
    Pattern pattern{};
    pattern[0][3].effect = EFFECT_SET_SPEED;
    pattern[0][3].parameter = static_cast<uint8_t>(speed);
    for (int bar = 0; bar < 4; ++bar) {
        const int base = bar * 16;
        for (int step = 0; step < 16; step += 4)
            pattern[static_cast<size_t>(base + step)][1] = Play(p.roots[static_cast<size_t>(bar)], step == 8 ? 2 : 1, BASS);
        for (int step = 0; step < 16; step += 2) {
            const int note = p.arps[static_cast<size_t>(bar)][static_cast<size_t>((step / 2) % 3)];
            pattern[static_cast<size_t>(base + step)][0] = Play(note, 3, LEAD);
        }
        if (drums) {
            pattern[static_cast<size_t>(base)][2] = Play(C, 2, KICK);
            pattern[static_cast<size_t>(base + 8)][2] = Play(C, 2, KICK);
            for (int step = 4; step < 16; step += 8)
                pattern[static_cast<size_t>(base + step)][3] = Play(C, 3, HAT);
        }
    }
    return pattern;
}

// The game's tunes: orders 0-1 the menu tune, orders 2-4 the in-game tune.
CModule Tunes()
{
    CModule module;
    module.title = "vantrel tunes";
    module.samples = TuneSamples();
    const Progression menu_a{{A, F, C, G}, {{{A, C, E}, {F, A, C}, {C, E, G}, {G, B, D}}}};
    const Progression menu_b{{D, A, E, A}, {{{D, F, A}, {A, C, E}, {E, Gs, B}, {A, C, E}}}};
    const Progression game_a{{E, C, D, B}, {{{E, G, B}, {C, E, G}, {D, Fs, A}, {B, Ds, Fs}}}};
    const Progression game_b{{A, G, F, E}, {{{A, C, E}, {G, B, D}, {F, A, C}, {E, Gs, B}}}};
    module.patterns = {TunePattern(menu_a, false, 8), TunePattern(menu_b, false, 8), TunePattern(game_a, true, 5),
                       TunePattern(game_b, true, 5)};
    module.orders = {0, 1, 2, 3, 2};
    return module;
}

// Test module: one looped square sample; order 0 plays it on channel 0 at
// full volume, order 1 at a quarter of it, order 2 on channels 0 (left) and
// 1 (right) at full volume. Every note lasts its whole pattern.
CModule OrdersFixture()
{
    CModule module;
    module.title = "orders fixture";
    module.samples = {{"square", Cycle(32, 4, [](double x) { return x < 0.5 ? 1.0 : -1.0; }), 64, true}};
    module.patterns.resize(3);
    module.patterns[0][0][0] = Play(C, 2, 1, 64);
    module.patterns[1][0][0] = Play(C, 2, 1, 16);
    module.patterns[2][0][0] = Play(C, 2, 1, 64);
    module.patterns[2][0][1] = Play(C, 2, 1, 64);
    module.orders = {0, 1, 2};
    return module;
}

// Test sample: 441 frames (20 ms at its own rate) of a constant level, so
// its volume, pan and playing time can be read off the mix.
std::vector<int16_t> LevelBlock()
{
    return std::vector<int16_t>(441, 16000);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <repository root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    bool ok = WriteEffects(root / "data" / "Sounds");
    ok &= WriteHeroEffects(root / "data" / "Sounds");
    ok &= WriteGunShots(root / "data" / "Sounds");
    ok &= WriteDisplayEffects(root / "data" / "Sounds");
    ok &= WriteFile(root / "data" / "Music" / "tunes.mod", Tunes().Bytes());
    const fs::path fixtures = root / "tests" / "fixtures" / "sound";
    ok &= WriteFile(fixtures / "orders.mod", OrdersFixture().Bytes());
    ok &= WriteWave(fixtures / "level_22050.wav", 22050, LevelBlock());
    return ok ? 0 : 1;
}
