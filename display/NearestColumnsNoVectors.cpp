// Processors without AVX2: the vector gather is never chosen, since
// vectorGatherAvailable() says false; it exists only so that the library links.
#include "display/NearestColumns.h"

namespace display {

void gatherBlocksAvx2(const GatherBlock*, size_t, const QRgb*, QRgb*) {}

}  // namespace display
