/*
 * Finds the list row of a recording by clicking each row in turn and stopping at the first whose
 * click puts the form's entry start on the given sector.
 */
#include "BenchForms.h"

#include "shell/source/ListRows.h"

namespace benchforms {

int clickRecording(TMarlet& m, uint32_t firstSector) {
    for (int listRow = 0; listRow < shell::rowCountOf(m.DisklstvwRec); ++listRow) {
        shell::selectRow(m.DisklstvwRec, listRow);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        if (m.Position.EntryStart == firstSector) return listRow;
    }
    return -1;
}

}  // namespace benchforms
