// One recorder family as the viewer meets it: the storage description that
// reads its recordings, and what each concern of the viewer does differently
// for it. Each family fills its row in its own files beside this one, with
// the operations that are its alone (its entry rows read, its row selected,
// its pictures fetched, its recordings searched by time); the concerns offer
// what the families share. The family recognition found on the disk on show,
// or in File Mode the kind of the recording file, names the row
// (TMarletFamilies.cpp), and every place that works differently for a family
// takes the operation from it.
#pragma once

#include "display/EightChannelView.h"
#include "shell/ChannelGroups.h"
#include "shell/MarletPlaySite.h"
#include "shell/PictureFetch.h"
#include "shell/export/ExportDialogFamily.h"
#include "shell/export/ExportLauncher.h"
#include "shell/export/ListCopyRows.h"
#include "shell/playback/TransportPorts.h"
#include "shell/source/Draw.h"
#include "shell/source/RecordingLists.h"
#include "shell/source/SourcePanel.h"
#include "shell/source/TimeSearch.h"

namespace storage {
struct RecorderFamily;
}

namespace shell {

class RowSelection;

// What Disk Mode does differently for the recordings of a family.
struct DiskOperations {
    // The list in use, the controls after a scan, the list's fill and the filter's choice.
    SourcePanel::FamilyOperations panel;
    // A row of the chosen type's list, made from the entry table; none
    // where the lists show every row of the table and fill once.
    RecordingLists::ListedEntry listedEntry;
    // The selection of the row on show, drawn or left to the next fetch.
    void (*selectEntry)(RowSelection& selection, PictureFetch& fetch, Draw draw);
    ExportLauncher::RowRequest exportRequest;      // the export request of the row on show
    // Write VOD and Export All copy its recordings block by block.
    bool copiesRecordingFiles;
    CopyDiskRows copiedRows;  // the rows the list menu's Copy takes
};

struct ViewerFamily {
    const storage::RecorderFamily* storage;  // how storage reads its recordings
    const FetchRoad* fetchRoad;              // how the live view fetches its pictures
    const PlayedFamily* played;              // how playback moves through its recordings
    FamilyChannels channels;                 // how its recordings hold their channels
    // How the time search reads the rows and places the picture, for JPEG
    // recordings and for MPEG-4 ones.
    const TimeSearch::Road* timeSearch;
    const TimeSearch::Road* timeSearchMpeg4;
    // Where the player reads the sound its blocks carry in an audio part; none where they carry none.
    MarletPlaySite::SoundPlace blockSound;
    // The names the row on show gives the cameras of the split view; none
    // where the rows give none.
    display::ChannelNames (*channelNames)(const MarletSource& source);
    const DiskOperations* disk;                // Disk Mode's operations; none for recording files
    const ExportDialogFamily* exportDialog;    // what the export dialog and the snapshot do for it
};

// The families this viewer shows, each in its files here.
extern const ViewerFamily kDefaultDiskViewer;
extern const ViewerFamily kWideDiskViewer;
extern const ViewerFamily kDisk5802Viewer;
extern const ViewerFamily kRecordingFileViewer;  // a plain recording file
extern const ViewerFamily kNvrFileViewer;        // a recording file of the NVR kind

}  // namespace shell
