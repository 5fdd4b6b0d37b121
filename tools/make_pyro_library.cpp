// Writes a particle-effect library file from a readable description, so the
// game's effects are designed as text and rebuilt byte for byte:
//   make_pyro_library <description.txt> <output.pyro>
//
// The description is read line by line; '#' starts a comment, words are
// separated by blanks. Numbers may end in 'd' to be given in degrees (they
// are written in radians). A curve line is its name followed by keys
// "time:value"; a curve left out gets its default.
//
//   texture <id> <name> <size> <bits 8|16|24|32> <pattern> [parameter]
//       patterns (all white, shaped by alpha; 8 and 24 bits by brightness):
//       glow <power>   soft round dot, alpha (1 - r)^power
//       ring <radius>  thin ring at that fraction of the half size
//       spark <ratio>  streak along u (the way a particle flies when its
//                      rotation follows its direction), thinner by the ratio
//       puff <seed>    soft dot broken up by value noise
//       blade <ratio>  a streak as spark, but solid along its middle and
//                      soft only at its edges and ends: a crisp glint
//       star <arms>    glow with that many thin arms
//   emitter <name>
//       gravity <x> <y> | tint <r> <g> <b> <a> | shape point|line|circle
//       ordered <0|1> | points <n> | reverse <0|1> | both_ways <0|1>
//       <emitter curve> <keys...>
//       layer <name>
//           texture <id> | additive <0|1> | direction_mode <0|1|2>
//           angle <degrees> | mirror_u <0|1> | upright_v <0|1>
//           burst <0|1> | follow <f> | newest_first <0|1>
//           color <time> <r> <g> <b> <a>   (one line per key)
//           color_repeat <n>
//           <layer curve> <keys...>
//       end
//   end
//
// Emitter curves (default): life_factor size_factor rate_factor spin_factor
// speed_factor alpha_factor turbulence_factor drift_factor zoom weight_factor
// (all 1), direction spread shape_angle shape_size tint_blend (all 0).
// Layer curves (default): life (50, i.e. one second), size (0.25), spin (0),
// speed (100), rate (0), alpha (1), turbulence (0), life_var size_var
// rate_var turbulence_var speed_var drift_var weight_var (0), drift (0),
// weight (0), and the over-life curves size_over_life speed_over_life
// spin_over_life turbulence_over_life drift_over_life weight_over_life
// alpha_over_life (1).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A key of a curve; Keys keeps each curve's times non-decreasing.
struct Key {
    float time = 0, value = 0;
};
using Curve = std::vector<Key>;

// The defaults, opaque white at time 0, are what Encode writes as the only key when a layer gives
// no colour.
struct ColorKey {
    float time = 0, r = 1, g = 1, b = 1, a = 1;
};

// id is how layers refer to the texture; size is both width and height; a parameter of 0 selects
// the pattern's default.
struct Texture {
    int id = 0;
    std::string name;
    int size = 0;
    int bits = 0;
    std::string pattern;
    float parameter = 0;
};

// Every int field is written as a 32-bit number; curves holds only the curves the description
// gives, and the rest get their defaults at encoding.
struct Layer {
    std::string name;
    bool has_texture = false;
    int texture = 0;
    int additive = 0, direction_mode = 0, angle = 0, mirror_u = 0, upright_v = 0, burst = 0;
    float follow = 0;
    int newest_first = 0;
    std::vector<ColorKey> colors;
    int color_repeat = 1;
    std::map<std::string, Curve> curves;
};

// shape is 0 for point, 1 for line, 2 for circle, or any whole number given; the tint defaults to
// opaque white.
struct Emitter {
    std::string name;
    float gravity_x = 0, gravity_y = 0;
    float tint[4] = {1, 1, 1, 1};
    int ordered = 0, points = 0, reverse = 0, both_ways = 0, shape = 0;
    std::map<std::string, Curve> curves;
    std::vector<Layer> layers;
};

// Curves in file order with their defaults.
const std::vector<std::pair<std::string, float>> kEmitterCurves = {
    {"life_factor", 1},  {"size_factor", 1},       {"rate_factor", 1}, {"spin_factor", 1},
    {"speed_factor", 1}, {"alpha_factor", 1},      {"turbulence_factor", 1}, {"direction", 0},
    {"spread", 0},       {"drift_factor", 1},      {"zoom", 1},        {"shape_angle", 0},
    {"shape_size", 0},   {"tint_blend", 0},        {"weight_factor", 1},
};

// The 13th curve of a layer record has no role; it is written as a constant 0.
const std::vector<std::pair<std::string, float>> kLayerCurves = {
    {"life", 50},
    {"size", 0.25f},
    {"spin", 0},
    {"speed", 100},
    {"rate", 0},
    {"alpha", 1},
    {"turbulence", 0},
    {"life_var", 0},
    {"size_var", 0},
    {"rate_var", 0},
    {"turbulence_var", 0},
    {"speed_var", 0},
    {"", 0},
    {"turbulence_over_life", 1},
    {"speed_over_life", 1},
    {"size_over_life", 1},
    {"spin_over_life", 1},
    {"drift", 0},
    {"drift_over_life", 1},
    {"drift_var", 0},
    {"weight", 0},
    {"weight_var", 0},
    {"weight_over_life", 1},
    {"alpha_over_life", 1},
};

// The empty name is excluded, so the unnamed 13th layer slot can never be set from a description
// line.
bool IsCurve(const std::vector<std::pair<std::string, float>>& table, const std::string& name)
{
    return !name.empty() && std::any_of(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
}

// A separate type, so main reports description and format errors while any other exception
// propagates out of main.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A trailing 'd' marks degrees: "90d" gives 1.5707964. The classic locale keeps '.' as the decimal
// point whatever the user's locale.
float Number(const std::string& word)
{
    std::string text = word;
    bool degrees = false;
    if (!text.empty() && text.back() == 'd') {
        degrees = true;
        text.pop_back();
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0;
    char rest = 0;
    // Trailing characters fail: "1.5x" reads 1.5 and then 'x', and is rejected.
    if (!(in >> value) || (in >> rest)) {
        throw Failure("not a number: '" + word + "'");
    }
    return degrees ? value * 3.14159265f / 180.0f : value;
}

// Fractions are rejected, including degree values that convert to fractional radians, such as
// "3d".
int Integer(const std::string& word)
{
    const float value = Number(word);
    if (value != std::floor(value)) {
        throw Failure("not a whole number: '" + word + "'");
    }
    return int(value);
}

// words[0] is the curve's name; "0.5:2" becomes the key (0.5, 2) and each part may use the degree
// suffix. Equal times are allowed, decreasing ones are not.
Curve Keys(const std::vector<std::string>& words)
{
    if (words.size() < 2) {
        throw Failure("curve '" + words[0] + "' without keys");
    }
    Curve curve;
    for (size_t i = 1; i < words.size(); ++i) {
        const size_t colon = words[i].find(':');
        if (colon == std::string::npos) {
            throw Failure("key '" + words[i] + "' is not time:value");
        }
        curve.push_back({Number(words[i].substr(0, colon)), Number(words[i].substr(colon + 1))});
        if (curve.size() > 1 && curve[curve.size() - 2].time > curve.back().time) {
            throw Failure("keys of '" + words[0] + "' out of time order");
        }
    }
    return curve;
}

// count includes the keyword, hence count - 1 in the message: Need(w, 3) for gravity reports 2
// values.
void Need(const std::vector<std::string>& words, size_t count)
{
    if (words.size() != count) {
        throw Failure("'" + words[0] + "' takes " + std::to_string(count - 1) + " values");
    }
}

// Both lists keep description order, which is also their order in the file.
struct Library {
    std::vector<Texture> textures;
    std::vector<Emitter> emitters;
};

// Curve names are tried first, then color with exactly five numbers; every other setting takes
// exactly one value.
void ReadLayerLine(Layer& layer, const std::vector<std::string>& w)
{
    const std::string& key = w[0];
    if (IsCurve(kLayerCurves, key)) {
        layer.curves[key] = Keys(w);
        return;
    }
    if (key == "color") {
        Need(w, 6);
        layer.colors.push_back({Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Number(w[5])});
        return;
    }
    Need(w, 2);
    if (key == "texture") {
        layer.has_texture = true;
        layer.texture = Integer(w[1]);
    } else if (key == "follow") {
        layer.follow = Number(w[1]);
    } else {
        // The map points into this layer's fields and is rebuilt on each call, so its pointers
        // always target the current layer.
        const std::map<std::string, int*> ints = {
            {"additive", &layer.additive},   {"direction_mode", &layer.direction_mode},
            {"angle", &layer.angle},         {"mirror_u", &layer.mirror_u},
            {"upright_v", &layer.upright_v}, {"burst", &layer.burst},
            {"newest_first", &layer.newest_first}, {"color_repeat", &layer.color_repeat},
        };
        const auto found = ints.find(key);
        if (found == ints.end()) {
            throw Failure("unknown layer setting '" + key + "'");
        }
        *found->second = Integer(w[1]);
    }
}

void ReadEmitterLine(Emitter& emitter, const std::vector<std::string>& w)
{
    const std::string& key = w[0];
    if (IsCurve(kEmitterCurves, key)) {
        emitter.curves[key] = Keys(w);
    } else if (key == "gravity") {
        Need(w, 3);
        emitter.gravity_x = Number(w[1]);
        emitter.gravity_y = Number(w[2]);
    } else if (key == "tint") {
        Need(w, 5);
        for (int i = 0; i < 4; ++i) {
            emitter.tint[i] = Number(w[size_t(i) + 1]);
        }
    } else if (key == "shape") {
        Need(w, 2);
        // Any other word must be a whole number, so "shape 3" is accepted and an unknown name
        // throws "not a number".
        emitter.shape = w[1] == "point" ? 0 : w[1] == "line" ? 1 : w[1] == "circle" ? 2 : Integer(w[1]);
    } else {
        Need(w, 2);
        const std::map<std::string, int*> ints = {{"ordered", &emitter.ordered},
                                                  {"points", &emitter.points},
                                                  {"reverse", &emitter.reverse},
                                                  {"both_ways", &emitter.both_ways}};
        const auto found = ints.find(key);
        if (found == ints.end()) {
            throw Failure("unknown emitter setting '" + key + "'");
        }
        *found->second = Integer(w[1]);
    }
}

// A three-level state machine: top, inside an emitter, inside a layer; each 'end' closes one
// level. Textures are only read at top level. Any Failure while reading is rethrown with the
// number of the line being read.
Library ReadDescription(std::istream& in)
{
    Library library;
    enum { kTop, kEmitter, kLayer } place = kTop;
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            // Everything from the first '#' is dropped, so no word can contain '#'.
            line = line.substr(0, line.find('#'));
            std::istringstream words_in(line);
            std::vector<std::string> w;
            for (std::string word; words_in >> word;) {
                w.push_back(word);
            }
            if (w.empty()) {
                continue;
            }
            if (w[0] == "end") {
                Need(w, 1);
                if (place == kTop) {
                    throw Failure("'end' outside an emitter");
                }
                place = place == kLayer ? kEmitter : kTop;
            } else if (place == kTop && w[0] == "texture") {
                // Six words without a parameter (stored as 0, the pattern's default), seven with
                // one.
                if (w.size() != 6 && w.size() != 7) {
                    throw Failure("texture takes id, name, size, bits, pattern and a parameter");
                }
                Texture t{Integer(w[1]), w[2], Integer(w[3]), Integer(w[4]), w[5], w.size() == 7 ? Number(w[6]) : 0};
                if (t.size < 1 || t.size > 1024 || (t.bits != 8 && t.bits != 16 && t.bits != 24 && t.bits != 32)) {
                    throw Failure("texture size 1..1024 and bits 8, 16, 24 or 32");
                }
                library.textures.push_back(t);
            } else if (place == kTop && w[0] == "emitter") {
                Need(w, 2);
                // The new emitter receives every following line until its 'end'.
                library.emitters.emplace_back().name = w[1];
                place = kEmitter;
            } else if (place == kEmitter && w[0] == "layer") {
                Need(w, 2);
                library.emitters.back().layers.emplace_back().name = w[1];
                place = kLayer;
            } else if (place == kEmitter) {
                ReadEmitterLine(library.emitters.back(), w);
            } else if (place == kLayer) {
                ReadLayerLine(library.emitters.back().layers.back(), w);
            } else {
                throw Failure("unknown line '" + w[0] + "'");
            }
        }
        // Input that ends inside an emitter or a layer is rejected, reported with the last line's
        // number.
        if (place != kTop) {
            throw Failure("missing 'end'");
        }
    } catch (const Failure& failure) {
        throw Failure("line " + std::to_string(number) + ": " + failure.what());
    }
    // Texture references are checked only after the whole description is read, so textures may
    // come after the emitters that use them; this error has no line number.
    for (const Emitter& emitter : library.emitters) {
        for (const Layer& layer : emitter.layers) {
            if (layer.has_texture && std::none_of(library.textures.begin(), library.textures.end(),
                                                  [&](const Texture& t) { return t.id == layer.texture; })) {
                throw Failure("layer '" + layer.name + "' of '" + emitter.name + "' names a texture that is not made");
            }
        }
    }
    return library;
}

// ---- pictures -------------------------------------------------------------

// A small deterministic generator for the puff texture.
uint32_t Hash(uint32_t x)
{
    // Alternating xor-shifts and odd multiplications spread each input bit over the whole word;
    // the same input always gives the same output.
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

float Lattice(int x, int y, uint32_t seed)
{
    // Coordinates and seed are mixed with two large multipliers and hashed; the low 16 bits give a
    // value in 0..1.
    return float(Hash(uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed) & 0xFFFF) / 65535.0f;
}

// Smoothstep-weighted bilinear blend of the four lattice values around the point, so the noise
// stays in 0..1.
float ValueNoise(float x, float y, uint32_t seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = Lattice(x0, y0, seed) + (Lattice(x0 + 1, y0, seed) - Lattice(x0, y0, seed)) * sx;
    const float bottom = Lattice(x0, y0 + 1, seed) + (Lattice(x0 + 1, y0 + 1, seed) - Lattice(x0, y0 + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// Coverage 0..1 of the pattern at (u, v), both -1..1 from the centre.
float Coverage(const Texture& t, float u, float v)
{
    // Every pattern returns 0 outside its unit circle, or outside its ellipse for spark and blade.
    // Example: glow with power 2 at r = 0.5 gives 0.25.
    const float r = std::sqrt(u * u + v * v);
    const float p = t.parameter;
    if (t.pattern == "glow") {
        return r >= 1 ? 0 : std::pow(1 - r, p > 0 ? p : 1);
    }
    if (t.pattern == "ring") {
        // A Gaussian band of width 0.12 around radius p, default 0.7: at r = 0.82, d = 1 and the
        // coverage is e^-1, about 0.37.
        const float d = (r - (p > 0 ? p : 0.7f)) / 0.12f;
        return r >= 1 ? 0 : std::exp(-d * d);
    }
    if (t.pattern == "spark") {
        const float ratio = p > 0 ? p : 4;
        // The ellipse reaches u = ±1 but only v = ±1/ratio: ±0.25 with the default of 4.
        const float q = std::sqrt(u * u + v * v * ratio * ratio);
        return q >= 1 ? 0 : std::pow(1 - q, 1.5f);
    }
    if (t.pattern == "blade") {
        const float ratio = p > 0 ? p : 4;
        const float q = std::sqrt(u * u + v * v * ratio * ratio);
        // 3(1 - q) clamps to 1 wherever q is at most 2/3, giving a solid core and a ramp over the
        // outer third.
        return q >= 1 ? 0 : std::min(1.0f, 3 * (1 - q));
    }
    if (t.pattern == "puff") {
        if (r >= 1) {
            return 0;
        }
        // The parameter, truncated, is the seed. Two noise layers of 3 and 7 cells across give n
        // in 0..1, so the falloff is scaled by 0.4 to 1.6 and clamped.
        const uint32_t seed = uint32_t(p);
        const float n = 0.6f * ValueNoise(u * 3 + 7, v * 3 + 7, seed) + 0.4f * ValueNoise(u * 7 + 3, v * 7 + 3, seed + 1);
        return std::clamp((1 - r) * (1 - r) * (0.4f + 1.2f * n), 0.0f, 1.0f);
    }
    if (t.pattern == "star") {
        // |cos(angle * arms / 2)|^40 peaks where the angle is a multiple of 2π/arms, so the arms
        // are evenly spaced with one along +u; with 4 arms, at 0, 90, 180 and 270 degrees.
        const int arms = p > 0 ? int(p) : 4;
        const float angle = std::atan2(v, u);
        const float arm = std::pow(std::fabs(std::cos(angle * float(arms) * 0.5f)), 40.0f) * (1 - r);
        const float core = r >= 1 ? 0 : std::pow(1 - r, 4.0f);
        return r >= 1 ? 0 : std::clamp(core + arm, 0.0f, 1.0f);
    }
    // Patterns are checked only while encoding, so this error carries no line number.
    throw Failure("texture " + std::to_string(t.id) + ": unknown pattern '" + t.pattern + "'");
}

// Rows bottom-up as a bottom-up TGA stores them.
std::vector<uint8_t> Pixels(const Texture& t)
{
    // Texel centres map to -1..1: for size 4, column 0 gives u = -0.75. Row n-1, where v is near
    // +1, is written first.
    std::vector<uint8_t> out;
    const int n = t.size;
    for (int row = n - 1; row >= 0; --row) {
        for (int col = 0; col < n; ++col) {
            const float u = (float(col) + 0.5f) / float(n) * 2 - 1;
            const float v = (float(row) + 0.5f) / float(n) * 2 - 1;
            const uint8_t c = uint8_t(std::lround(std::clamp(Coverage(t, u, v), 0.0f, 1.0f) * 255));
            // 8 bits: one grey byte; 16: a byte of 255 then the coverage; 24: grey in all three
            // channels; 32: white with the coverage as alpha.
            switch (t.bits) {
            case 8: out.push_back(c); break;
            case 16: out.insert(out.end(), {255, c}); break;
            case 24: out.insert(out.end(), {c, c, c}); break;
            default: out.insert(out.end(), {255, 255, 255, c}); break;
            }
        }
    }
    return out;
}

// ---- writing ----------------------------------------------------------------

class Writer {
public:
    // Little-endian whatever the host; negative values are written as their two's-complement bits.
    void Int(int32_t v)
    {
        const uint32_t u = uint32_t(v);
        _bytes.insert(_bytes.end(), {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
    }
    // The float's raw bits are copied with memcpy; the static_assert guarantees a 4-byte float.
    void Float(float v)
    {
        uint32_t u = 0;
        static_assert(sizeof u == sizeof v);
        std::memcpy(&u, &v, sizeof u);
        Int(int32_t(u));
    }
    // One length byte then the bytes, with no terminator; the 255 limit keeps the length within
    // that byte.
    void Text(const std::string& s)
    {
        if (s.size() > 255) {
            throw Failure("name longer than 255 bytes: " + s);
        }
        _bytes.push_back(uint8_t(s.size()));
        _bytes.insert(_bytes.end(), s.begin(), s.end());
    }
    void Bytes(const std::vector<uint8_t>& b) { _bytes.insert(_bytes.end(), b.begin(), b.end()); }
    // The key count, then time and value for each key.
    void WriteCurve(const Curve& curve)
    {
        Int(int32_t(curve.size()));
        for (const Key& key : curve) {
            Float(key.time);
            Float(key.value);
        }
    }
    // Curves are written in the table's order, not the map's; one that is not given becomes the
    // single key (0, default). The unnamed slot is never in the map, so it is always (0, 0).
    void Curves(const std::map<std::string, Curve>& given, const std::vector<std::pair<std::string, float>>& table)
    {
        for (const auto& [name, fallback] : table) {
            const auto found = given.find(name);
            WriteCurve(found != given.end() ? found->second : Curve{{0, fallback}});
        }
    }
    const std::vector<uint8_t>& Result() const { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
};

// Layout: the ints 1 and 0, the texture count and the textures, then the emitter count and the
// emitters. Within an emitter, its curves, gravity and layers come before its name, tint and
// integer settings.
std::vector<uint8_t> Encode(const Library& library)
{
    Writer w;
    w.Int(1);
    w.Int(0);
    w.Int(int32_t(library.textures.size()));
    for (const Texture& t : library.textures) {
        w.Text(t.name);
        w.Int(t.id);
        w.Int(t.size);
        w.Int(t.size);
        w.Int(t.bits);
        w.Bytes(Pixels(t));
    }
    w.Int(int32_t(library.emitters.size()));
    for (const Emitter& e : library.emitters) {
        w.Curves(e.curves, kEmitterCurves);
        w.Float(e.gravity_x);
        w.Float(e.gravity_y);
        w.Int(int32_t(e.layers.size()));
        for (const Layer& l : e.layers) {
            // The texture id follows only when the flag is 1, so a reader must branch on the flag.
            w.Int(l.has_texture ? 1 : 0);
            if (l.has_texture) {
                w.Int(l.texture);
            }
            w.Text(l.name);
            for (int v : {l.additive, l.direction_mode, l.angle, l.mirror_u, l.upright_v, l.burst}) {
                w.Int(v);
            }
            // A layer with no colour keys is written with one opaque white key.
            const std::vector<ColorKey> colors = l.colors.empty() ? std::vector<ColorKey>{ColorKey{}} : l.colors;
            w.Int(int32_t(colors.size()));
            for (const ColorKey& c : colors) {
                for (float v : {c.time, c.r, c.g, c.b, c.a}) {
                    w.Float(v);
                }
            }
            w.Int(l.color_repeat);
            // A constant 0 after color_repeat; no setting supplies it.
            w.Int(0);
            w.Curves(l.curves, kLayerCurves);
            w.Float(l.follow);
            w.Int(l.newest_first);
        }
        w.Text(e.name);
        for (float v : e.tint) {
            w.Float(v);
        }
        for (int v : {e.ordered, e.points, e.reverse, e.both_ways, e.shape}) {
            w.Int(v);
        }
    }
    return w.Result();
}

} // namespace

// Exit codes: 2 for wrong usage, 1 for a read, description or write failure, 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_pyro_library <description.txt> <output.pyro>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "make_pyro_library: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        // The output is opened only after the description has been read and encoded, so a bad
        // description leaves an existing output file untouched.
        const std::vector<uint8_t> bytes = Encode(ReadDescription(in));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // One check after writing covers both a failed open and a failed write.
        if (!out) {
            std::cerr << "make_pyro_library: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const Failure& failure) {
        std::cerr << "make_pyro_library: " << argv[1] << ": " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
