// The sample media (what quillon-mkdisk writes for scripts/run: disk0.img,
// disk5802.img, diskwide.img and vod/) written once for a whole test run by
// the CTest fixture SampleMedia, which names their folder in
// QUILLON_TEST_SAMPLE_MEDIA. A test binary run on its own writes them once
// into a scratch folder of its own. Every test reads them only: one that
// harms a medium harms a copy.
#pragma once

#include <string>

namespace sampletest {

// The folder that holds the sample media.
const std::string& sharedSampleMedia();

// One of them, by its name in that folder ("disk0.img", "vod/...").
std::string sharedSample(const std::string& name);

}  // namespace sampletest
