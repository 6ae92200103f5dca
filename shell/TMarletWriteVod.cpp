// Writing a recording file back onto the current recorder disk as a new
// recording after its last one. Nothing in the window offers it; the write
// goes only where it cannot cover a recording the disk lists.
#include <QFileInfo>
#include <QRadioButton>

#include <variant>

#include "platform/FileIo.h"
#include "shell/FolderDialog.h"
#include "shell/TMarlet.h"
#include "storage/NewEntryPlacement.h"
#include "storage/TNoxTool.h"
#include "ui/MessageBoxes.h"

namespace {

// Each refusal maps to one sentence. The return after the switch yields an empty text for any
// value outside the listed cases.
QString refusalText(NewEntryRefusal refusal) {
    switch (refusal) {
        case NewEntryRefusal::AreaUnknown: return QStringLiteral("The disk's recording area is unknown.");
        case NewEntryRefusal::LastRowInArea2:
            return QStringLiteral("The disk's last recording lies in its second area.");
        case NewEntryRefusal::Overlaps: return QStringLiteral("The file would overwrite recordings of the disk.");
        case NewEntryRefusal::NoRoom: return QStringLiteral("The disk has no room after its last recording.");
    }
    return {};
}

// Every refusal ends with the same note that nothing was written, shown as a warning.
void refuse(const QString& why) {
    ui::showMessageDialog(why + QStringLiteral("\nNothing was written."), ui::MessageIcon::Warning);
}

}  // namespace

// The steps run in order: pick a file, read its size, confirm with the operator, check the disk,
// find a start place, then copy. A refusal at any step returns before anything touches the disk.
void TMarlet::SaveVODFile2Disk() {
    const QString chosen = shell::chooseFileToOpen(this, QStringLiteral("VOD files (*.vod)"));
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    const int64_t fileBytes = platform::fileSizeBytes(path);
    // A negative size means the size could not be read, and the method stops without a message.
    if (fileBytes < 0) return;
    const QString question = QStringLiteral("Create a new entry from ") + QFileInfo(chosen).fileName() + "?";
    if (ui::showMessageDialog(question, ui::MessageIcon::Warning, ui::Yes | ui::No) != ui::Yes) return;

    const int disk = Source.CurDisk;
    // Writing is allowed only in disk mode, with a current disk index of zero or more, whose
    // family marks it as copying recording files.
    if (!DiskMode->isChecked() || disk < 0 || !diskFamily().disk->copiesRecordingFiles) {
        refuse(QStringLiteral("A recording file can be written only onto a disk of the default format."));
        return;
    }
    const NewEntryArea where{.area = NoxTool.DriveArea[disk], .dataStart = NoxTool.area1DataStart(disk)};
    // The length is counted in 512-byte sectors with the remainder dropped. For example, a 2 MB
    // file of 2097152 bytes gives 4096 sectors, and 2097153 bytes also gives 4096.
    const std::variant<uint32_t, NewEntryRefusal> place =
        placeNewEntry(Source.EntryTable, Source.DiskIndexCounts[0], where, uint64_t(fileBytes) / 512);
    if (const NewEntryRefusal* refusal = std::get_if<NewEntryRefusal>(&place)) {
        refuse(refusalText(*refusal));
        return;
    }
    // On success the variant holds the start place, which std::get reads.
    if (!NoxTool.CopyFileToDisk(disk, path, std::get<uint32_t>(place))) {
        ui::showMessageDialog(QStringLiteral("The file could not be written onto the disk: it must be whole "
                                             "2 MB blocks that fit the disk's first area, and the disk's index "
                                             "needs a free row."),
                              ui::MessageIcon::Warning);
    }
    // This runs whether the copy succeeded or failed.
    InitView();
}
