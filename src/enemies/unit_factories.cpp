// The set of unit factories; see unit_factories.h.
#include "enemies/unit_factories.h"

#include <stdexcept>

#include "engine/log_file.h"
#include "engine/xml_file.h"

void CUnitFactories::Load()
{
    // The settings folder is joined with a backslash separator.
    const CXMLFile file(std::string("Settings\\") + "Enemies.xml");
    Load(file);
}

void CUnitFactories::Load(const CXMLFile& file)
{
    // Clearing first keeps a second Load from appending another six factories. The order of the
    // calls below fixes each GID: the first factory added is GID 0.
    _factories.clear();
    AddFactory(std::make_unique<CSimpleUnitFactory>(), file);
    AddFactory(std::make_unique<CDemonUnitFactory>(), file);
    AddFactory(std::make_unique<CBombUnitFactory>(), file);
    AddFactory(std::make_unique<CComplexUnitFactory>(), file);
    AddFactory(std::make_unique<CMineUnitFactory>(), file);
    AddFactory(std::make_unique<CCarrierUnitFactory>(), file);
}

void CUnitFactories::AddFactory(std::unique_ptr<CBaseUnitFactory> factory, const CXMLFile& file)
{
    // A null factory is not appended, so the GIDs after it would each shift down by one.
    if (!factory) {
        GetLog().Print(LOG_ERROR, "ERROR: Creating units factory!");
        return;
    }
    factory->Load(file);
    _factories.push_back(std::move(factory));
}

bool CUnitFactories::Exists(unsigned gid, unsigned type) const
{
    // GID 6, or a Type equal to that factory's description count, reads as missing.
    return gid < _factories.size() && type < _factories[gid]->GetCount();
}

CSimpleUnit* CUnitFactories::CreateUnit(unsigned gid, unsigned type)
{
    if (!Exists(gid, type)) {
        GetLog().Print(LOG_ERROR, "ERROR: Enemy GID=%d and Type=%d does not exist! Creation.", int(gid), int(type));
        throw std::runtime_error("Unit creation error!");
    }
    return _factories[gid]->Create(type);
}

UnitDesc& CUnitFactories::GetUnitDesc(UnitDesc& out, unsigned gid, unsigned type)
{
    if (!Exists(gid, type)) {
        GetLog().Print(LOG_ERROR, "Enemy GID=%d and Type=%d does not exist! Getting desc.", int(gid), int(type));
        throw std::runtime_error("Unit creation error!");
    }
    // The caller's description is filled and returned, so the call can be used inline.
    _factories[gid]->GetDesc(out, type);
    return out;
}
