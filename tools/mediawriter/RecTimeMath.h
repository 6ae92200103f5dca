// Calendar arithmetic on recorder times, so that the pictures of a recording
// carry real, consecutive times across minutes, days and months.
#pragma once

#include <cstdint>

#include "storage/records/RecTime.h"

namespace mediawriter {

// The time that lies the given number of seconds after t; the type byte is
// kept. t must be a valid calendar time.
TRecTime addSeconds(const TRecTime& t, int64_t seconds);

// Seconds from 2000-01-01 00:00:00 to t (negative before 2000).
int64_t secondsSince2000(const TRecTime& t);

}  // namespace mediawriter
