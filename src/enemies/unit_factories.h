// All unit factories, indexed by GID in the order Load adds them: 0 simple,
// 1 demon, 2 bomb, 3 complex, 4 mine, 5 carrier. The enemies container owns
// one; units are made only through CreateUnit (GID, Type).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enemies/unit_factory.h"

class CUnitFactories {
public:
    // Rebuilds the six factories from Settings\Enemies.xml (a missing or
    // broken file ends the program through the XML wrapper).
    void Load();
    // The same from an open file, for the factories' readers.
    void Load(const CXMLFile& file);
    // Loads the factory from the file and appends it; null is logged.
    void AddFactory(std::unique_ptr<CBaseUnitFactory> factory, const CXMLFile& file);
    void Clear() { _factories.clear(); }

    // A new unit owned by the caller. An identity that does not exist is
    // logged and throws "Unit creation error!".
    CSimpleUnit* CreateUnit(unsigned gid, unsigned type);
    // The common description of a unit type; same failure as CreateUnit.
    UnitDesc& GetUnitDesc(UnitDesc& out, unsigned gid, unsigned type);

    unsigned GetFactoryCount() const { return unsigned(_factories.size()); }
    CBaseUnitFactory* GetFactory(unsigned gid) { return gid < _factories.size() ? _factories[gid].get() : nullptr; }

private:
    bool Exists(unsigned gid, unsigned type) const;

    std::vector<std::unique_ptr<CBaseUnitFactory>> _factories;
};
