// The game's class of class-wide utility functions.
#include "util/static.h"

#include "util/local_time.h"

std::int64_t Static::CurrentTimeInMilisec() { return util::millisecondsSince1970(util::localNow()); }
