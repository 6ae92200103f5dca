// The recording-source handlers of the main form: the disk scan, the
// record-type filters, the drive box and the two modes, handed to the source
// panel (shell::SourcePanel).
#include <QComboBox>
#include <QRadioButton>

#include "shell/TMarlet.h"

void TMarlet::ClearRTEntries() { sources_.clearDisks(); }
bool TMarlet::ScanDisks() { return sources_.scanDisks(); }
void TMarlet::rgDiskRecTypeClick(QObject*) { sources_.diskRecTypeClick(); }
void TMarlet::rgRecTypeClick(QObject*) { sources_.fileRecTypeClick(); }
void TMarlet::cboDriveChange(QObject*) { sources_.drivesChanged(); }
void TMarlet::DiskModeClick(QObject*) { DiskModeEvent(); }
void TMarlet::DiskModeEvent() { sources_.diskModeChosen(); }
void TMarlet::FileModeClick(QObject*) { sources_.fileModeChosen(); }
void TMarlet::FileModePathClick(QObject*) { sources_.folderButtonClick(); }
QTreeView* TMarlet::ActiveDiskList() const { return sources_.activeDiskList(); }

