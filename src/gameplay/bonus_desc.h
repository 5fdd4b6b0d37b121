// The bonus types and the path every dropped bonus follows.
//
// Settings\Bonuses.xml, one `Bonus` element per type:
//   <Bonuses>
//     <Bonus type="41" sample_name="bonus" active_time="600" amount="0"
//            info_page="3" transform_to="-999" transform_delay="0">
//       <graphics texture="..." width="32" height="32"> <animation file="..."/> </graphics>
//       <Back rotate_speed="2"> <graphics .../> </Back>        (optional)
//     </Bonus>
//   </Bonuses>
// Defaults: type 0, sample none, times and amount 0, info page and transform
// -999 (none). A second element of a type already read is ignored: the first
// one wins, also when the file is read again at the next level start.
//
// Curves\cv_bonus.xml is the path of a dropped bonus, in steps from the drop
// point (engine/curve.h); the bonus advances half a step per frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base_graphics.h"
#include "engine/curve.h"

struct BonusDesc {
    static constexpr int kNone = -999;

    BaseGraphics graphics;
    float back_rotate_speed = 0.0f;
    BaseGraphics back_graphics;
    bool has_back = false;
    std::string sample_name;
    int active_time = 0;
    int amount = 0;
    int info_page = kNone;
    int transform_to = kNone;
    int transform_delay = 0;
};

class CBonusDescTable {
public:
    using SampleLoader = std::function<void(const std::string&)>;

    // Reads the descriptions (new types only) and the curve; every sample
    // named goes to `load_sample`. False when a file cannot be read (logged).
    bool Load(const std::string& bonuses_file, const std::string& curve_file, const SampleLoader& load_sample);
    bool IsLoaded() const { return _loaded; }
    // The type's description. A type not in the table is logged with the
    // tick and answered with the lowest type's description; an empty table
    // answers with a description that shows nothing and gives nothing.
    BonusDesc Get(int type, unsigned tick) const;
    bool Has(int type) const { return _descs.count(type) != 0; }
    const CCurve& GetCurve() const { return _curve; }
    void Clear();

private:
    std::map<int, BonusDesc> _descs;
    CCurve _curve;
    bool _loaded = false;
};

// The process-wide table the game's bonuses use.
CBonusDescTable& BonusDescs();
