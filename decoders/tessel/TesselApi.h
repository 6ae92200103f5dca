/* Marks what Tessel exports. The library is built with hidden symbols by
   default, so only the C functions and CXvidDecoder leave it. */
#pragma once

#if defined(__GNUC__)
#define TESSEL_API __attribute__((visibility("default")))
#else
#define TESSEL_API
#endif
