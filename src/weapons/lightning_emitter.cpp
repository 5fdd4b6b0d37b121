// A node of a lightning tree.
#include "weapons/lightning_emitter.h"

#include "engine/log_file.h"

CLightningEmitter* CLightningEmitter::GetChild(size_t index) const
{
    if (!::LogAssertCheck(index < _children.size(), "index < _children.size()", __FILE__, __LINE__)) {
        return nullptr;
    }
    return _children[index];
}
