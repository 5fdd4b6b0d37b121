// One factory per unit kind: it reads the kind's section of Enemies.xml into
// descriptions and makes units of them. A unit type's Type is the position of
// its description in the factory, counting only the elements that were read.
//
// The unit classes register how a unit of their kind is made and initialised
// from its description (SetCreator); a kind without a registered maker logs
// and throws "Unit creation failed!" when asked for a unit.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "enemies/unit_desc.h"
#include "engine/log_file.h"

class CSimpleUnit;

// Unit kinds (GIDs 0 to 5: simple, demon, bomb, complex, mine, carrier).
constexpr int kUnitKindCount = 6;
constexpr int kCarrierKind = 5;
class CXMLFile;
class CXMLNode;

class CBaseUnitFactory {
public:
    explicit CBaseUnitFactory(std::string section) : _section(std::move(section)) {}
    virtual ~CBaseUnitFactory() = default;
    CBaseUnitFactory(const CBaseUnitFactory&) = delete;
    CBaseUnitFactory& operator=(const CBaseUnitFactory&) = delete;

    // Reads one Unit element and appends its description, unless the element
    // is refused (logged).
    virtual void LoadDesc(const CXMLNode& unit) = 0;
    // Every "//Enemies/<section>/Unit" element in document order, then the
    // checks that need the whole section.
    void Load(const CXMLFile& file);
    // A new unit of description Type, owned by the caller.
    virtual CSimpleUnit* Create(unsigned type) = 0;
    // Copies the common part of description Type (a complex unit's basis part).
    virtual void GetDesc(UnitDesc& out, unsigned type) = 0;
    virtual unsigned GetCount() const = 0;

    const std::string& GetSection() const { return _section; }

protected:
    // Runs once the section is read; nothing by default.
    virtual void CheckSection() {}

private:
    std::string _section;
};

// Readers of each kind's own keys after the common ones; false refuses the
// element (logged by the reader).
bool ReadKindDesc(const CXMLNode& unit, UnitDesc& out);
bool ReadKindDesc(const CXMLNode& unit, DemonUnitDesc& out);
bool ReadKindDesc(const CXMLNode& unit, BombUnitDesc& out);
bool ReadKindDesc(const CXMLNode& unit, MineUnitDesc& out);
bool ReadKindDesc(const CXMLNode& unit, CarrierUnitDesc& out);
bool ReadKindDesc(const CXMLNode& unit, ComplexUnitDesc& out);

// Logs "ERROR: <kind> unit class missing" and throws "Unit creation failed!".
[[noreturn]] void ThrowNoUnitCreator(const std::string& section);
// A complex unit whose basis part is missing cannot be made: logs and throws
// "Unit creation error!".
void CheckCreatable(const UnitDesc& desc, unsigned type);
void CheckCreatable(const ComplexUnitDesc& desc, unsigned type);

template <class Desc> class CUnitKindFactory : public CBaseUnitFactory {
public:
    using Creator = std::function<CSimpleUnit*(const Desc&)>;

    explicit CUnitKindFactory(std::string section) : CBaseUnitFactory(std::move(section)) {}

    // The maker of this kind's units, shared by every factory of the kind.
    static void SetCreator(Creator creator) { CreatorSlot() = std::move(creator); }

    void LoadDesc(const CXMLNode& unit) override
    {
        Desc desc;
        if (ReadKindDesc(unit, desc))
            _desc.push_back(std::move(desc));
    }

    CSimpleUnit* Create(unsigned n) override
    {
        if (!LOG_ASSERT(n < _desc.size()))
            throw std::runtime_error("Unit creation error!");
        CheckCreatable(_desc[n], n);
        if (!CreatorSlot())
            ThrowNoUnitCreator(GetSection());
        return CreatorSlot()(_desc[n]);
    }

    void GetDesc(UnitDesc& out, unsigned n) override
    {
        if (LOG_ASSERT(n < _desc.size()))
            out = static_cast<const UnitDesc&>(_desc[n]);
    }

    unsigned GetCount() const override { return unsigned(_desc.size()); }
    const Desc& Get(unsigned type) const { return _desc.at(type); }

protected:
    std::vector<Desc>& Descs() { return _desc; }

private:
    static Creator& CreatorSlot()
    {
        static Creator creator;
        return creator;
    }

    std::vector<Desc> _desc;
};

class CSimpleUnitFactory final : public CUnitKindFactory<UnitDesc> {
public:
    CSimpleUnitFactory() : CUnitKindFactory("SimpleUnits") {}
};
class CDemonUnitFactory final : public CUnitKindFactory<DemonUnitDesc> {
public:
    CDemonUnitFactory() : CUnitKindFactory("DemonUnits") {}
};
class CBombUnitFactory final : public CUnitKindFactory<BombUnitDesc> {
public:
    CBombUnitFactory() : CUnitKindFactory("BombUnits") {}
};
class CComplexUnitFactory final : public CUnitKindFactory<ComplexUnitDesc> {
public:
    CComplexUnitFactory() : CUnitKindFactory("ComplexUnits") {}
};
class CMineUnitFactory final : public CUnitKindFactory<MineUnitDesc> {
public:
    CMineUnitFactory() : CUnitKindFactory("MineUnits") {}
};
class CCarrierUnitFactory final : public CUnitKindFactory<CarrierUnitDesc> {
public:
    CCarrierUnitFactory() : CUnitKindFactory("CarrierUnits") {}

private:
    // A carrier whose drops lead back to its own type (it drops itself, or a
    // carrier that drops it, and so on) would multiply without end: it is
    // logged and drops nothing.
    void CheckSection() override;
};
