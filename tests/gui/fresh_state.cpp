// The interface tests each start from the process as a lone test would find it.
#include "support/gui_state.h"
