// Reader of shot descriptions.
#include "weapons/shot_desc.h"

#include "engine/xml_file.h"
#include "weapons/content_limits.h"

using namespace content_limits;

PGShotDesc ReadPGShotDesc(const CXMLNode& shot)
{
    PGShotDesc desc;
    desc.cannon_id = shot.GetAttributeInt("cannon_id", 0);
    desc.shell_index = shot.GetAttributeInt("shell_id", 0);
    desc.sample = shot.GetAttribute("sample", "");
    // The kind and the shell index are checked where the shot is added, with
    // their own messages.
    const int coordinate = int(kMaxCoordinate);
    desc.dis_x = float(shot.GetAttributeInt("dis_x", 0, -coordinate, coordinate));
    desc.dis_y = float(shot.GetAttributeInt("dis_y", 0, -coordinate, coordinate));
    desc.speed_x = shot.GetAttributeFloat("speed_x", 0, -kMaxSpeed, kMaxSpeed);
    desc.speed_y = shot.GetAttributeFloat("speed_y", 0, -kMaxSpeed, kMaxSpeed);
    desc.accel_x = shot.GetAttributeFloat("accel_x", 0, -kMaxSpeed, kMaxSpeed);
    desc.accel_y = shot.GetAttributeFloat("accel_y", 0, -kMaxSpeed, kMaxSpeed);
    desc.frequency = shot.GetAttributeInt("frequency", 0, 0, kMaxTicks);
    desc.control_shot = shot.GetAttributeBool("control_shot", false);
    return desc;
}

std::vector<PGShotDesc> ReadShotList(const CXMLNode& parent)
{
    std::vector<PGShotDesc> shots;
    if (!parent.IsValid()) {
        return shots;
    }
    // Each shot is a gun of its own that fires and updates every frame.
    const CXMLNodeList list = parent.SelectNodes("Shot", kMaxShots);
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        shots.push_back(ReadPGShotDesc(list[i]));
    }
    return shots;
}
