// The sprite tests each start from the process as a lone test would find it.
#include "support/sprites_state.h"
