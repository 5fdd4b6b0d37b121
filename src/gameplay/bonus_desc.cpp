// The bonus descriptions and the bonus path; see bonus_desc.h.
#include "gameplay/bonus_desc.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "gameplay/bonus.h"
#include "weapons/content_limits.h"

namespace {

BonusDesc ReadBonus(const CXMLNode& node)
{
    BonusDesc desc;
    desc.graphics = ReadBaseGraphics(node);
    desc.sample_name = node.GetAttribute("sample_name", "");
    using namespace content_limits;
    // Ticks, added to the game tick.
    desc.active_time = node.GetAttributeInt("active_time", 0, 0, kMaxTicks);
    // Points, ammunition or power a bonus gives; the counters add it saturating.
    desc.amount = node.GetAttributeInt("amount", 0, 0, kMaxScore);
    // A bonus type and a hint page, looked up where they are used.
    desc.transform_to = node.GetAttributeInt("transform_to", BonusDesc::kNone);
    desc.transform_delay = node.GetAttributeInt("transform_delay", 0, 0, kMaxTicks);
    desc.info_page = node.GetAttributeInt("info_page", BonusDesc::kNone);
    const CXMLNode back = node.SelectNode("Back");
    if (back.IsValid()) {
        desc.back_graphics = ReadBaseGraphics(back);
        desc.back_rotate_speed = back.GetAttributeFloat("rotate_speed", 0.0f, -content_limits::kMaxDegrees,
                                                        content_limits::kMaxDegrees);
        desc.has_back = true;
    }
    return desc;
}

} // namespace

bool CBonusDescTable::Load(const std::string& bonuses_file, const std::string& curve_file,
                           const SampleLoader& load_sample)
{
    CXMLFile file;
    if (!file.TryLoad(bonuses_file))
        return false;
    const CXMLNodeList nodes = file.SelectNodes("//Bonuses/Bonus", content_limits::kMaxKinds);
    for (int i = 0; i < nodes.GetCount(); ++i) {
        const CXMLNode node = nodes[i];
        const int type = node.GetAttributeInt("type", 0);
        BonusDesc desc = ReadBonus(node);
        if (!desc.sample_name.empty() && load_sample)
            load_sample(desc.sample_name);
        // The animations are read once here, so a bonus dropped later in
        // the level does not stop the frame to read its file.
        WarmBonusAnimation(desc.graphics.animation_file);
        if (desc.has_back)
            WarmBonusAnimation(desc.back_graphics.animation_file);
        _descs.emplace(type, std::move(desc));
    }
    // The curve reader ends the program on a missing file; here a missing
    // curve is logged and the table stays without a path.
    CXMLFile curve_check;
    if (!curve_check.TryLoad(curve_file))
        return false;
    _curve.Load(curve_file);
    _loaded = true;
    return true;
}

BonusDesc CBonusDescTable::Get(int type, unsigned tick) const
{
    const auto found = _descs.find(type);
    if (found != _descs.end())
        return found->second;
    if (_descs.empty()) {
        GetLog().Print(LOG_ERROR, "Error: querying for info for bonus type=%d with no bonus types loaded! Timer=%u",
                       type, tick);
        return {};
    }
    GetLog().Print(LOG_ERROR, "Error: querying for info for invalid bonus type=%d! Resetting to type=0. Timer=%u",
                   type, tick);
    return _descs.begin()->second;
}

void CBonusDescTable::Clear()
{
    _descs.clear();
    _curve = CCurve();
    _loaded = false;
}

CBonusDescTable& BonusDescs()
{
    static CBonusDescTable table;
    return table;
}
