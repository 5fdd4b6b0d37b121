// The part tree of complex units; see base_complex_unit_part.h.
#include "enemies/base_complex_unit_part.h"

#include "engine/log_file.h"

bool CBaseComplexUnitPart::IsKillable() const
{
    return !IsIndestructible() && !HasLivingDestructibleChild();
}

bool CBaseComplexUnitPart::HasLivingDestructibleChild() const
{
    for (const CBaseComplexUnitPart* child : _children)
        if (child != nullptr && !child->IsDead() && !child->IsIndestructible())
            return true;
    return false;
}

void CBaseComplexUnitPart::SetParent(CBaseComplexUnitPart* parent)
{
    LogAssertCheck(_parent == nullptr, "_parent == NULL", __FILE__, __LINE__);
    CHECK_NULL_POINTER(parent);
    _parent = parent;
}

void CBaseComplexUnitPart::AddChild(CBaseComplexUnitPart* child)
{
    CHECK_NULL_POINTER(child);
    _children.push_back(child);
}

CBaseComplexUnitPart* CBaseComplexUnitPart::GetChild(int i) const
{
    return i >= 0 && i < GetChildCount() ? _children[size_t(i)] : nullptr;
}

bool CBaseComplexUnitPart::IsSelfOrAncestor(const CBaseComplexUnitPart* part) const
{
    // A tree is at most as deep as it has nodes; the bound keeps a cycle that
    // was let in from looping for ever.
    const CBaseComplexUnitPart* node = this;
    for (int depth = 0; node != nullptr && depth < 4096; ++depth, node = node->_parent)
        if (node == part)
            return true;
    return false;
}
