// The steps through the main form and the export dialog that once let the
// dialog's reads reach the group the main form holds: the form holds the
// first group of an MPEG-4 recording and steps four frames into it; the
// export dialog opens and its start preview moves onto the third group; the
// dialog closes and the form steps one frame back, which decodes the held
// group again from its start. Shared by the form test and the benchmark.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "tools/mediawriter/Recording.h"

class TMarlet;

namespace shell_test {

// Four groups of ten 720 x 576 frames, two to a block. With crafted set, the
// third group's record still says 720 x 576, but its sequence header and
// each of its frames begin with a header that announces 8176 x 8176.
mediawriter::WrittenRecording writeHeldGroupDisk(const QString& path, bool crafted);

// On a form that shows the disk's recording: the steps above, the dialog
// opened by the export button and closed by its Exit button.
void stepBesideTheExportDialog(TMarlet& m);

// The bitmap file of the frame the first group shows after the steps, frame
// four, decoded by a reader of its own from drive 0 of the started form's drives.
std::vector<uint8_t> heldGroupFrameAfterTheSteps(const mediawriter::WrittenRecording& written);

}  // namespace shell_test
