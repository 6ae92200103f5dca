// The export dialog's searches by date and time (MPEG-4 recordings): the
// typed time is found among the recording's groups by halving an end's
// scroll positions, and that end's scroll bar moves to the position found,
// which previews it. The groups are read through the previews' reader.
#pragma once

#include <cstdint>
#include <span>

#include "shell/export/ExportRecording.h"
#include "shell/export/ExportSides.h"
#include "shell/state/MarletSource.h"

class QScrollBar;
class QWidget;

namespace shell {

class ExportSearch : private ExportRecording {
public:
    // What the search reads the groups through and shows them with: the
    // previews' reading position, decoder and ends.
    class Reader {
    public:
        virtual ExportSideState side(ExportSide which) = 0;
        virtual void clearBlockHeader() = 0;
        virtual bool readBlockHeader(int32_t block) = 0;
        virtual uint32_t blockItemCount() const = 0;  // of the block header read last
        virtual uint32_t itemAddressOf(int32_t block, uint32_t item) const = 0;
        // -1 when the group at the address cannot be decoded.
        virtual int decodeMpeg4At(uint32_t address) = 0;
        virtual std::span<const uint8_t> mpeg4BlockHeader() const = 0;  // of the group decoded last
        // The group decoded last drawn into the end's preview.
        virtual void showGroup(ExportSide which) = 0;
        virtual void greyWhileOverlayOn(QWidget* label) = 0;

    protected:
        ~Reader() = default;
    };

    struct Bars {
        QScrollBar* tbStart;
        QScrollBar* tbEnd;
    };

    // source: whether a search may say "No match found !".
    ExportSearch(const ExportRecording& recording, const MarletSource& source, Reader& reader, Bars bars);

    void searchBySide(ExportSide which);

private:
    struct GroupPlace {
        int32_t block;
        int32_t item;
        uint32_t address;
    };
    void keepGroupFound(ExportSide which, const GroupPlace& group);
    void resetSide(ExportSide which);

    const MarletSource& source_;
    Reader& reader_;
    QScrollBar* tbStart;
    QScrollBar* tbEnd;
};

}  // namespace shell
