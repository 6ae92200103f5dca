/*
 * Writes the test disk, drives the form through the held-group steps, and decodes the expected
 * frame on its own. writeHeldGroupDisk builds a four-group recording and, when crafted, swaps the
 * third group's bytes for a repacked group before anything is written. stepBesideTheExportDialog
 * enters the first group, steps forward, lets a watcher move the dialog's start preview and close
 * it, then steps back. heldGroupFrameAfterTheSteps decodes that first group with a tool and reader
 * of its own, so the form's frame is compared against a decode that the dialog never touched.
 */
#include "tests/shell/HeldGroupScenario.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

#include <stdexcept>

#include "display/Mpeg4DecodeContext.h"
#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "storage/MemoryStream.h"
#include "storage/Mpeg4GroupReads.h"
#include "storage/TNoxTool.h"
#include "storage/records/Mpeg4Block.h"
#include "tests/shell/ExportDialogWatch.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"
#include "tools/mpeg4fixtures/Mpeg4Recording.h"

namespace shell_test {
namespace {

constexpr int kFrames = 10;
// Index 2 is the third group, the first group of the second block.
constexpr int kCraftedGroup = 2;
// Used both for the form's steps and for the expected frame, so the two stay in step.
constexpr int kStepsForward = 4;
// Two groups to a block of 300 positions: the third group is the second block's first.
constexpr int kCraftedGroupPosition = 300;

// With two groups to a block, groups 0 and 1 share the first block and groups 2 and 3 the second,
// so the crafted group never shares a block with the held one.
const mpeg4fixtures::Mpeg4RecordingRequest kRequest{.groups = 4,
                                                    .framesPerGroup = kFrames,
                                                    .framesPerSecond = 10,
                                                    .audio = false,
                                                    .quantizer = 10,
                                                    .groupsPerBlock = 2};

std::vector<uint8_t> announcingHugePictures(const std::vector<uint8_t>& entry) {
    // The new header goes first and the untouched entry bytes follow it, so each entry's own
    // header still comes after the announcing one.
    std::vector<uint8_t> crafted = mpeg4fixtures::layerHeader({.width = 8176, .height = 8176});
    crafted.insert(crafted.end(), entry.begin(), entry.end());
    return crafted;
}

// The group's own frames, every entry behind a header of another size, in a
// record with the group's own time and size.
std::vector<uint8_t> craftedGroup(const std::vector<uint8_t>& record, int group) {
    // For group 2, firstPicture is 20, so this encodes pictures 20 to 29.
    mpeg4fixtures::EncodedGroup encoded = mpeg4fixtures::encodeMovingPictures(
        {.frameCount = kFrames, .firstPicture = group * kFrames, .quantizer = kRequest.quantizer});
    encoded.sequenceHeader = announcingHugePictures(encoded.sequenceHeader);
    for (std::vector<uint8_t>& frame : encoded.frames) frame = announcingHugePictures(frame);
    // The writer's record is read back only for its time, and a record that does not parse throws
    // rather than packing a block with no time.
    const std::optional<TMpeg4Block> header = TMpeg4Block::read(record);
    if (!header) throw std::logic_error("the writer's group record does not read back");
    mpeg4fixtures::Mpeg4BlockFields fields;
    fields.time = header->BlockTime;
    fields.framesPerSecond = kRequest.framesPerSecond;
    return mpeg4fixtures::packMpeg4Block(encoded, fields);
}

}  // namespace

mediawriter::WrittenRecording writeHeldGroupDisk(const QString& path, bool crafted) {
    mediawriter::Recording recording = mpeg4fixtures::mpeg4Recording(kRequest);
    if (crafted) {
        std::vector<uint8_t>& group = recording.mpeg4Groups[kCraftedGroup];
        // The group is replaced before the disk is written, so the returned sectors describe the
        // crafted bytes.
        group = craftedGroup(group, kCraftedGroup);
    }
    mediawriter::DefaultDiskWriter disk(path.toStdString());
    mediawriter::WrittenRecording written = disk.area1().addRecording(recording);
    disk.finish();
    return written;
}

void stepBesideTheExportDialog(TMarlet& m) {
    m.NVRlstvwRecClick(m.DisklstvwRec);
    for (int step = 0; step < kStepsForward; ++step) m.right_picMouseUp(m.right_pic);
    // The watch is set up before the export button is pressed, so the lambda acts on the dialog
    // once it is open.
    DialogWatch watch([](TExport& dialog) {
        dialog.tbStart->setValue(kCraftedGroupPosition);
        dialog.btnExitClick(dialog.btnExit);
    });
    m.btnExportMouseUp(m.btnExport);
    // A press and release on the left picture step one frame back.
    m.left_picMouseDown(m.left_pic);
    m.left_picMouseUp(m.left_pic);
}

std::vector<uint8_t> heldGroupFrameAfterTheSteps(const mediawriter::WrittenRecording& written) {
    TNoxTool tool;
    display::Mpeg4DecodeContext reader;
    MemoryStream record;
    // The first picture of the first block is the start of the group the form holds.
    const Mpeg4GroupPlace group = Mpeg4GroupPlace::onDisk(0, written.blocks[0].pictures[0].sector);
    decodeMpeg4GroupAt(tool, reader, group, display::kMpeg4Preview, record);
    // Frame 1 when the group is entered, four steps forward, one back.
    reader.setMpeg4WantedFrame(1 + kStepsForward - 1);
    decodeMpeg4GroupAt(tool, reader, group, display::kMpeg4Preview, record);
    return {reader.BmpStream().begin(), reader.BmpStream().end()};
}

}  // namespace shell_test
