// The numbers in which the live view's code readers and the export side's
// differ. The export side counts mid-grey as dark for every type and lets the
// half-width row search of types 6 and 7 stop sooner, so an export may file a
// picture under another camera than the live view does; both sets are kept
// as the recorder software used them.
#pragma once

namespace display {

struct MuxReaderProfile {
    // Dark limit of the readers of types 1, 2, 3, 28, 6 and 7; every other
    // reader uses 128 in both profiles.
    int DarkLimit;
    // Stop count of the half-width row search of types 6 and 7.
    int SearchStop67;
};

// The main form's readers over FrameBitmap.
inline constexpr MuxReaderProfile kMainFormMuxProfile{50, 10};
// The export dialog's previews and the export worker.
inline constexpr MuxReaderProfile kExportMuxProfile{128, 5};

}  // namespace display
