// Readers of enemy cannon timing records; see enemy_cannon_descr.h.
#include "enemies/enemy_cannon_descr.h"

#include "engine/log_file.h"
#include "engine/xml_file.h"
#include "weapons/content_limits.h"

EnemyCannonDescr ReadCannonDesc(const CXMLNode& element)
{
    EnemyCannonDescr desc;
    desc.A = element.GetAttributeInt("A", 0);
    desc.B = element.GetAttributeInt("B", 0);
    desc.C = element.GetAttributeInt("C", 1);
    desc.D = element.GetAttributeInt("D", 0);
    desc.E = element.GetAttributeInt("E", 0);
    // The timer compares these without sign, so a negative span would stand
    // for a huge one: clamp to 0. The spans are tick spans; the jitter is a
    // share of the spacing of two shots, more than all of it would move
    // shots into the neighbours' places.
    const struct {
        const char* name;
        int* value;
        int max;
    } numbers[] = {{"A", &desc.A, content_limits::kMaxTicks},
                   {"B", &desc.B, content_limits::kMaxTicks},
                   {"D", &desc.D, content_limits::kMaxTicks},
                   {"E", &desc.E, 100}};
    for (const auto& number : numbers) {
        if (*number.value < 0) {
            GetLog().Print(LOG_ERROR, "Error: cannon timing %s=%d is negative, 0 used!", number.name, *number.value);
            *number.value = 0;
        }
        *number.value = CutToRange(*number.value, 0, number.max, element.Where(number.name));
    }
    if (desc.C <= 0) {
        CHECK_ZERO_VALUE(0, "CannonDesc.C must greater than 0!");
        desc.C = 1;
    }
    // Every shot of a window is a scheduled tick held until it fires.
    desc.C = CutToRange(desc.C, 1, kMaxShotsPerWindow, element.Where("C"));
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
