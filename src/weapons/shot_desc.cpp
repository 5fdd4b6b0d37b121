// Reader of shot descriptions.
#include "weapons/shot_desc.h"

#include "engine/xml_file.h"

PGShotDesc ReadPGShotDesc(const CXMLNode& shot)
{
    PGShotDesc desc;
    desc.cannon_id = shot.GetAttributeInt("cannon_id", 0);
    desc.shell_index = shot.GetAttributeInt("shell_id", 0);
    desc.sample = shot.GetAttribute("sample", "");
    desc.dis_x = float(shot.GetAttributeInt("dis_x", 0));
    desc.dis_y = float(shot.GetAttributeInt("dis_y", 0));
    desc.speed_x = shot.GetAttributeFloat("speed_x", 0);
    desc.speed_y = shot.GetAttributeFloat("speed_y", 0);
    desc.accel_x = shot.GetAttributeFloat("accel_x", 0);
    desc.accel_y = shot.GetAttributeFloat("accel_y", 0);
    desc.frequency = shot.GetAttributeInt("frequency", 0);
    desc.control_shot = shot.GetAttributeBool("control_shot", false);
    return desc;
}

std::vector<PGShotDesc> ReadShotList(const CXMLNode& parent)
{
    std::vector<PGShotDesc> shots;
    if (!parent.IsValid()) {
        return shots;
    }
    const CXMLNodeList list = parent.SelectNodes("Shot");
    for (int i = 0; i < list.GetCount(); ++i) {
        shots.push_back(ReadPGShotDesc(list[i]));
    }
    return shots;
}
