// The game tests each start from the process as a lone test would find it.
#include "support/gui_state.h"
#include "support/profiles_state.h"
