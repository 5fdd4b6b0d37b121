// Registers how each unit kind is made with the unit factories: plain,
// demon, bomb, complex, mine and carrier units.
#pragma once

void RegisterUnitKindCreators();
