// One node of a lightning tree: the unit (or bare point) it is aimed at and
// the nodes that branch from it. The tree's nodes are owned by their gun.
#pragma once

#include <cstddef>
#include <vector>

#include "weapons/unit_coords.h"

class CLightningEmitter {
public:
    explicit CLightningEmitter(CLightningEmitter* parent = nullptr) : _parent(parent) {}

    bool HaveTarget() const { return _has_target; }
    void SetTarget(const CUnitCoords& target)
    {
        _target = target;
        _has_target = true;
    }
    // Keeps the target record; only the flag changes.
    void SetHaveTarget(bool has) { _has_target = has; }
    const CUnitCoords& GetTarget() const { return _target; }
    CUnitCoords& GetTarget() { return _target; }

    void AddChild(CLightningEmitter* child) { _children.push_back(child); }
    size_t GetChildCount() const { return _children.size(); }
    // Null (logged) past the end.
    CLightningEmitter* GetChild(size_t index) const;
    CLightningEmitter* GetParent() const { return _parent; }

private:
    bool _has_target = false;
    CUnitCoords _target;
    std::vector<CLightningEmitter*> _children;
    CLightningEmitter* _parent = nullptr;
};
