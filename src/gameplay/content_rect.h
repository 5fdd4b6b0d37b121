// A rectangle of four whole numbers ("left top right bottom") read from a
// description file, each side kept to the positions content may use.
#pragma once

#include <string>

#include "engine/engine_helpers.h"
#include "engine/game_math.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"

// The rectangle of the node's attribute (default_text when it is missing),
// its sides cut to +-kMaxCoordinate with a logged line.
inline FLOAT_RECT ReadContentRect(const CXMLNode& node, const std::string& name, const std::string& default_text)
{
    using content_limits::kMaxCoordinate;
    const FLOAT_RECT rect = StringToRect(node.GetAttribute(name, default_text));
    const std::string where = node.Where(name);
    const auto cut = [&where](float side) { return CutToRange(side, 0.0f, -kMaxCoordinate, kMaxCoordinate, where); };
    return FLOAT_RECT(cut(rect.left), cut(rect.top), cut(rect.right), cut(rect.bottom));
}
