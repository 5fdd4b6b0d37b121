// The identity of one enemy unit or unit part, as the enemies container
// numbers them: troop, unit within the troop, part within a complex unit.
// Every weapon that aims at or sticks to a unit holds one of these.
#pragma once

class CUnitRef {
public:
    CUnitRef() = default;
    CUnitRef(int troop, int unit, int part) : TroopNumber(troop), UnitNumber(unit), PartNumber(part) {}

    // (-1, -1, -1): no unit.
    bool IsNone() const { return TroopNumber == -1 && UnitNumber == -1 && PartNumber == -1; }
    bool operator==(const CUnitRef& other) const = default;

    int TroopNumber = -1;
    int UnitNumber = -1;
    int PartNumber = -1;
};
