// Readers of enemy cannon timing records; see enemy_cannon_descr.h.
#include "enemies/enemy_cannon_descr.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"

#include <utility>

EnemyCannonDescr ReadCannonDesc(const CXMLNode& element)
{
    EnemyCannonDescr desc;
    desc.A = element.GetAttributeInt("A", 0);
    desc.B = element.GetAttributeInt("B", 0);
    desc.C = element.GetAttributeInt("C", 1);
    desc.D = element.GetAttributeInt("D", 0);
    desc.E = element.GetAttributeInt("E", 0);
    // The timer compares these without sign, so a negative span would stand
    // for a huge one: clamp to 0.
    for (auto [name, value] : {std::pair{"A", &desc.A}, {"B", &desc.B}, {"D", &desc.D}, {"E", &desc.E}}) {
        if (*value < 0) {
            GetLog().Print(LOG_ERROR, "Error: cannon timing %s=%d is negative, 0 used!", name, *value);
            *value = 0;
        }
    }
    if (desc.C <= 0) {
        CHECK_ZERO_VALUE(0, "CannonDesc.C must greater than 0!");
        desc.C = 1;
    }
    return desc;
}

void ReadEnemyCannonTable(const CXMLNodeList& list, EnemyCannonTable& table)
{
    table.fill(EnemyCannonDescr{500, 500, 2, 0, 0});
    for (int i = 0; i < list.GetCount(); ++i) {
        const CXMLNode node = list.GetNode(i);
        const int type = node.GetAttributeInt("type", 0);
        if (type < 0 || type >= kEnemyCannonTypes) {
            GetLog().Print(LOG_ERROR, "Error: enemy cannon type %d outside 0..%d, element ignored!", type,
                           kEnemyCannonTypes - 1);
            continue;
        }
        table[type] = ReadCannonDesc(node);
    }
}
