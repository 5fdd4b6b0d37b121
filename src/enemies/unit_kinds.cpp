// The makers of every unit kind; see unit_kinds.h.
#include "enemies/unit_kinds.h"

#include <memory>

#include "enemies/bomb_unit.h"
#include "enemies/carrier_unit.h"
#include "enemies/complex_unit.h"
#include "enemies/demon_unit.h"
#include "enemies/mine_unit.h"
#include "enemies/unit_factory.h"

namespace {

// This installs a maker in the slot of that description type's factory. The maker builds the unit,
// initialises it from the description and hands ownership to the caller as a raw pointer.
template <class Unit, class Desc> void RegisterCreator()
{
    CUnitKindFactory<Desc>::SetCreator([](const Desc& desc) {
        auto unit = std::make_unique<Unit>();
        unit->Init(desc);
        // Ownership is released only after Init returns, so a unit whose Init throws is freed by
        // the unique_ptr.
        return static_cast<CSimpleUnit*>(unit.release());
    });
}

} // namespace

void RegisterUnitKindCreators()
{
    // Plain units are registered through their own function rather than through the template.
    RegisterSimpleUnitCreator();
    RegisterCreator<CDemonUnit, DemonUnitDesc>();
    RegisterCreator<CBombUnit, BombUnitDesc>();
    RegisterCreator<CComplexUnit, ComplexUnitDesc>();
    RegisterCreator<CMineUnit, MineUnitDesc>();
    RegisterCreator<CCarrierUnit, CarrierUnitDesc>();
}
