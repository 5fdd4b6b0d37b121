// The unit kinds' numbers (GIDs) as troops and the factories name them.
#pragma once

enum UnitGid : unsigned { SIMPLE, DEMON, BOMB, COMPLEX, MINE, CARRIER };
