// Unit factories: section reading and the per-kind readers; see unit_factory.h.
#include "enemies/unit_factory.h"

#include "engine/engine_helpers.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "weapons/content_limits.h"

using namespace content_limits;

void CBaseUnitFactory::Load(const CXMLFile& file)
{
    const CXMLNodeList units = file.SelectNodes("//Enemies/" + _section + "/Unit", content_limits::kMaxKinds);
    for (int i = 0; i < units.GetCount(); ++i)
        LoadDesc(units.GetNode(i));
    CheckSection();
}

void CCarrierUnitFactory::CheckSection()
{
    std::vector<CarrierUnitDesc>& descs = Descs();
    // The carrier type a carrier drops, or -1 when it drops no carrier.
    const auto dropped = [&descs](size_t type) -> int {
        const CTroopDescr& troop = descs[type].troop;
        const bool carrier = troop.nUnitCount != 0 && troop.unit_GID == kCarrierKind && troop.unit_type >= 0 &&
                             size_t(troop.unit_type) < descs.size();
        return carrier ? troop.unit_type : -1;
    };
    for (size_t type = 0; type < descs.size(); ++type) {
        // A chain back to this type closes within as many steps as there are
        // carrier types.
        int next = dropped(type);
        for (size_t step = 0; step < descs.size() && next >= 0 && size_t(next) != type; ++step)
            next = dropped(size_t(next));
        if (next >= 0 && size_t(next) == type) {
            GetLog().Print(LOG_ERROR, "Error: carrier Type=%u drops troops that lead back to itself; it drops nothing!",
                           unsigned(type));
            descs[type].troop.nUnitCount = 0;
        }
    }
}

void ThrowNoUnitCreator(const std::string& section)
{
    GetLog().Print(LOG_ERROR, "ERROR: no unit class registered for %s!", platform::EscapedName(section).c_str());
    throw std::runtime_error("Unit creation failed!");
}

void CheckCreatable(const UnitDesc&, unsigned) {}

void CheckCreatable(const ComplexUnitDesc& desc, unsigned type)
{
    if (desc.basis_z_order >= 0 && size_t(desc.basis_z_order) < desc.parts.size())
        return;
    GetLog().Print(LOG_ERROR, "ERROR: Complex unit Type=%u has no basis part! Creation.", type);
    throw std::runtime_error("Unit creation error!");
}

bool ReadKindDesc(const CXMLNode& unit, UnitDesc& out)
{
    ReadUnitDesc(unit, out);
    return true;
}

bool ReadKindDesc(const CXMLNode& unit, DemonUnitDesc& out)
{
    ReadUnitDesc(unit, out);
    const CXMLNode behavior = unit.SelectNode("Behavior");
    // Alpha values and an alpha change per tick.
    out.alpha_step = behavior.GetAttributeInt("alpha_step", 0, -255, 255);
    out.visible_interval = behavior.GetAttributeInt("visible_interval", 0, 0, kMaxTicks);
    out.invisible_interval = behavior.GetAttributeInt("invisible_interval", 0, 0, kMaxTicks);
    out.invul = behavior.GetAttributeInt("invul", 0, 0, 255);
    out.min_alpha = behavior.GetAttributeInt("min_alpha", 0, 0, 255);
    return true;
}

bool ReadKindDesc(const CXMLNode& unit, BombUnitDesc& out)
{
    ReadUnitDesc(unit, out);
    // Ticks after the troop's start (-999: never); added to it in 64 bits.
    out.explode_at = unit.GetAttributeInt("explode_at", 0, -kMaxTicks, kMaxTicks);
    out.slivers = ReadSliversDesc(unit.SelectNode("Slivers"));
    return true;
}

bool ReadKindDesc(const CXMLNode& unit, MineUnitDesc& out)
{
    ReadUnitDesc(unit, out);
    out.kill_types.clear();
    SplitStringToInts(&out.kill_types, unit.GetAttribute("kill_types", ""), " ,");
    CutList(out.kill_types, size_t(content_limits::kMaxKillTypes), unit.Where("kill_types"));
    return true;
}

bool ReadKindDesc(const CXMLNode& unit, CarrierUnitDesc& out)
{
    ReadUnitDesc(unit, out);
    const CXMLNode drop = unit.SelectNode("DropDown");
    if (!drop.IsValid()) {
        GetLog().Print(LOG_ERROR, "Error: adding carrier unit desc. Node 'DropDown' not found!");
        return false;
    }
    out.drop_timing = ReadCannonDesc(drop);
    if (!ReadTroopDescr(drop.SelectNode("Troop"), out.troop)) {
        GetLog().Print(LOG_ERROR, "Error: adding carrier unit desc. Load troop desc.");
        return false;
    }
    out.drop_offset = CVector(drop.GetAttributeFloat("dis_x", 0.0f, -kMaxCoordinate, kMaxCoordinate),
                              drop.GetAttributeFloat("dis_y", 0.0f, -kMaxCoordinate, kMaxCoordinate));
    out.sample = drop.GetAttribute("sample", "");
    // The drop sets the troop's start when it happens.
    out.troop.main_delay = 0;
    // A drop of no unit kind could only fail in the middle of a frame: the
    // carrier is kept and drops nothing.
    if (out.troop.unit_GID < 0 || out.troop.unit_GID >= kUnitKindCount || out.troop.unit_type < 0) {
        GetLog().Print(LOG_ERROR, "Error: carrier drop troop GID=%d Type=%d is no unit type; the carrier drops nothing!",
                       out.troop.unit_GID, out.troop.unit_type);
        out.troop.nUnitCount = 0;
    }
    return true;
}

bool ReadKindDesc(const CXMLNode& unit, ComplexUnitDesc& d)
{
    const CXMLNodeList parts = unit.SelectNodes("Parts/Part", content_limits::kMaxParts);
    // An index outside the parts finds no basis part and is refused below.
    const int basis = unit.SelectNode("Parts").GetAttributeInt("basis_index", 0);
    for (int i = 0; i < parts.GetCount(); ++i) {
        const CXMLNode part = parts.GetNode(i);
        if (i != basis) {
            d.parts.push_back(ReadComplexPartDesc(part));
            continue;
        }
        static_cast<ComplexPartDesc&>(d) = ReadComplexPartDesc(part);
        d.use_pointer = part.GetAttributeBool("use_pointer", false);
        // Checked against the progress bar kinds where the bar is made.
        d.health_indicator_kind = part.GetAttributeInt("health_indicator_kind", -999);
        d.basis_z_order = i;
        const CXMLNode explosion = part.SelectNode("Explosion");
        d.explosion = explosion.IsValid();
        if (d.explosion) {
            // Ticks of the dying sequence.
            d.last_explosion_at = explosion.GetAttributeInt("last_explosion_at", 100, 0, kMaxTicks);
            d.shrink_at = explosion.GetAttributeInt("shrink_at", 130, 0, kMaxTicks);
            d.dies_at = explosion.GetAttributeInt("dies_at", 180, 0, kMaxTicks);
            d.transparency_step = explosion.GetAttributeInt("transparency_step", 3, -255, 255);
            d.scale_step = explosion.GetAttributeFloat("scale_step", 0.008f, -1, 1);
            d.die_expl_small = explosion.GetAttribute("die_expl_small", d.die_expl);
            d.die_expl_last = explosion.GetAttribute("die_expl_last", d.die_expl);
        }
        d.parts.push_back(static_cast<const ComplexPartDesc&>(d));
    }
    // A unit without its basis part (basis_z_order still -1) keeps its place,
    // so the Types after it do not shift; creating it fails.
    if (d.basis_z_order < 0) {
        LogAssertCheck(false, "d.basis_z_order < d.parts.size()", __FILE__, __LINE__);
        return true;
    }
    UnitStateDesc normal;
    normal.graphics.push_back(d.graphics);
    d.states.emplace("NORMAL", std::move(normal));
    return true;
}
