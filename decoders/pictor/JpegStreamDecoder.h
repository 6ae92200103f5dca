// CJpegStreamDecoder: one JPEG picture held in memory, decoded in two passes
// over the same bytes. The header pass (ReadHeader) parses every marker
// segment up to the first scan and reports the picture's size, components,
// colour and sampling; the decode pass (ReadData) starts again at that scan
// and decodes every scan into the destination given in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "BitReader.h"
#include "DequantTable.h"
#include "HuffDecodeTable.h"
#include "HuffmanDecoding.h"
#include "InverseDct.h"
#include "JpegComponent.h"
#include "ResultCode.h"
#include "RowOutput.h"

namespace pictor {

// Sees the coefficient blocks the entropy decoding produced, in natural
// order: each MCU row of a sequential scan as it is decoded, and every block
// row of a progressive picture when the picture is produced.
class CoefficientObserver {
public:
    virtual ~CoefficientObserver() = default;
    virtual void onBlockRow(int component, int blockRow, const int16_t* blocks, int blockCount) = 0;
};

// Takes the picture row by row in place of a destination buffer: the rows
// it wants are converted into one row of the decoder's and handed over at
// once, while they are still in the cache; the others are not converted.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual bool wants(int row) = 0;
    // The row's pixels, which the sink may change; they live until the call ends.
    virtual void take(int row, uint8_t* pixels) = 0;
};

// What the data did for a block of a progressive picture, a byte per block.
enum BlockReach : uint8_t {
    // Its first DC scan decoded it from the data.
    kDcArrived = 1,
    // A scan decoded it in part from zero bits behind the data's end.
    kMadeUp = 2,
};

// Hands the decoder's work area back for the thread's next picture.
struct WorkAreaDeleter {
    size_t capacity = 0;
    void operator()(uint8_t* p) const;
};

// What the stream's segments said, and the MCU geometry derived from them.
struct StreamInfo {
    int width = 0;
    int height = 0;
    int componentCount = 0;
    int samplingClass = kSampling444;
    int colour = kColourUndetermined;
    int restartInterval = 0;
    int progressive = 0;

    int commentPresent = 0;
    int commentLength = 0;
    std::string commentText;

    int jfifPresent = 0;
    int jfifMajorVersion = 0;
    int jfifMinorVersion = 0;
    int densityUnits = 0;
    int xDensity = 0;
    int yDensity = 0;
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    int jfxxPresent = 0;
    int extensionCode = 0;

    int adobePresent = 0;
    int adobeVersion = 0;
    int adobeFlags0 = 0;
    int adobeFlags1 = 0;
    int adobeTransform = 0;

    int mcusPerRow = 0;
    int mcuRows = 0;
    int mcuWidth = 0;
    int mcuHeight = 0;
    int alignedWidth = 0;
    int rowsHeight = 0;
    int extraColumns = 0;
    int extraRows = 0;
};

class CJpegStreamDecoder {
public:
    CJpegStreamDecoder();
    virtual ~CJpegStreamDecoder();
    CJpegStreamDecoder(const CJpegStreamDecoder&) = delete;
    CJpegStreamDecoder& operator=(const CJpegStreamDecoder&) = delete;

    int32_t SetSource(const uint8_t* data, size_t size);
    int32_t ReadHeader(int& width, int& height, int& components, int& colour, int& samplingClass);
    // buffer holds bufferBytes; rows of the picture go stride bytes apart,
    // each pixel channels bytes of the destination colour. kNotSupported when
    // the rows would not fit in the buffer.
    int32_t SetDestination(uint8_t* buffer, size_t bufferBytes, int width, int stride, int height, int channels,
                           int colour);
    // The rows go to the sink instead, each width pixels of the destination
    // colour; the sink must outlive ReadData.
    int32_t SetRowSink(RowSink* sink, int width, int height, int channels, int colour);
    int32_t ReadData();

    // The plain routines instead of the vector ones (for tests that compare).
    void setVectorRoutinesAllowed(bool allowed) { vectorRoutinesAllowed_ = allowed; }
    void setCoefficientObserver(CoefficientObserver* observer) { observer_ = observer; }

    const StreamInfo& info() const { return info_; }
    size_t position() const { return position_; }
    // True once a scan header has been parsed (the colour is decided then).
    bool reachedScan() const { return scansSeen_ > 0; }
    // True when the picture's colour converts into the destination colour.
    bool conversionAvailable() const;
    // True when the data ended early, held a bad code or a scan failed.
    bool damaged() const { return damaged_; }
    // Rows of the destination written by the decode pass, from the top.
    int rowsWritten() const { return rowsWritten_; }
    bool usedVectorOutput() const { return rowOutput_.usesVectorPath(); }

    const CHuffDecodeTable* dcTable(int id) const { return id >= 0 && id < kTableSlots ? dcTables_[id].get() : nullptr; }
    const CHuffDecodeTable* acTable(int id) const { return id >= 0 && id < kTableSlots ? acTables_[id].get() : nullptr; }
    const CDequantTable* quantTable(int id) const { return id >= 0 && id < kTableSlots ? quantTables_[id].get() : nullptr; }

    // More scans than this are not decoded: a hostile picture could
    // otherwise make every few bytes cost a pass over the whole picture.
    static constexpr int kMaxScans = 500;

private:
    enum class Mode { header, decode };

    // Room in front of each sample row: keeps rows aligned, holds the left
    // margin sample, and may be read by the row output.
    static constexpr size_t kRowLead = 16;

    // Marker loop and segments.
    int32_t ParseStream(Mode mode);
    int32_t FindMarker();
    int32_t SkipMarker();
    int32_t ParseApp0();
    int32_t ParseApp14();
    int32_t ParseComment();
    int32_t ParseDqt();
    int32_t ParseDht();
    int32_t ParseSof(bool progressive);
    int32_t ParseDri();
    int32_t ParseSos();
    int32_t ProcessRestart();
    int32_t ResetScanState();
    int32_t beginSegment(int& remaining, bool strictEnd = false);
    uint8_t readByte() { return data_[position_++]; }
    int readWord()
    {
        const int value = (data_[position_] << 8) | data_[position_ + 1];
        position_ += 2;
        return value;
    }
    void decideColour();
    void computeGeometry();
    int32_t runScan();

    // Scan decoding.
    int32_t AllocateBuffers();
    int32_t checkScanTables() const;
    int32_t setUpOutput(uint8_t* scratch);
    int32_t DecodeSequential();
    int32_t DecodeHuffmanRow(int mcuRow);
    // The blocks of one MCU of a sequential scan in the order they are sent,
    // each with where it lies in the MCU at column 0 and how far it moves
    // per MCU: the loop over the row then keeps few values live besides the
    // bit reader.
    struct McuPlan {
        struct Block {
            int16_t* coefficients;
            uint8_t* hasAc;
            size_t blocksPerMcu;
            const CHuffDecodeTable* dc;
            const CHuffDecodeTable* ac;
            int16_t* predictor;
        };
        Block blocks[kMaxComponents * 4];
        int count = 0;
    };
    // Careful rows test after every MCU whether the data has run out.
    template <bool Careful>
    int32_t decodeMcuRow(const McuPlan& plan, int mcuRow);
    // What an MCU row's decoding changes besides its blocks, to decode the
    // row again.
    struct RowStart {
        BitReader reader;
        size_t position;
        int marker;
        int restartsLeft;
        int nextRestartIndex;
        bool dataEnded;
        int16_t predictors[kMaxComponents];
    };
    RowStart rowStart() const;
    void restartRow(const RowStart& start);
    void clearHasAc();
    int32_t DecodeProgressiveScan();
    int32_t decodeProgressiveDc();
    template <bool Refine>
    int32_t decodeProgressiveDcBand();
    int32_t decodeProgressiveAc();
    template <bool Refine>
    int32_t decodeProgressiveAcBand();
    bool restartDue() const { return info_.restartInterval != 0 && restartsLeft_ == 0; }
    void countMcu()
    {
        if (info_.restartInterval != 0) --restartsLeft_;
    }
    void startEntropyData();
    void endEntropyData();

    // Picture output.
    // wholePictureGrid: the coefficients are the whole picture's (progressive)
    // rather than one MCU row's.
    int32_t InverseDctRow(int mcuRow, bool wholePictureGrid);
    int32_t InverseDctPicture();
    void emitMcuRow(int mcuRow);
    void emitRow(int row, int mcuRow, const RowSources& sources);
    // Rows and MCUs the data did not reach are black: the picture never
    // shows what the recorder did not write.
    enum class Reach : uint8_t { none, part, whole };
    Reach reachOf(int mcuRow) const;
    void noteRowReach(int mcuRow, bool whole);
    void noteProgressiveReach();
    bool mcuArrived(int mcuColumn, int mcuRow) const;
    void paintUnreached(int mcuRow, uint8_t* pixels) const;
    void paintBlack(uint8_t* pixels, int fromColumn, int toColumn) const;
    void emitBlackRowsBefore(int row);
    void finishOutput();
    void keepLastRows();
    void notifyObserver(int mcuRow, bool wholePictureGrid);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    int marker_ = 0;

    StreamInfo info_;
    bool frameSeen_ = false;
    int scansSeen_ = 0;
    int scansDecoded_ = 0;
    int scanHeaderLength_ = 0;
    int scanComponentIndex_ = 0;
    int scanComponents_[kMaxComponents] = {};
    int scanComponentCount_ = 0;
    int Ss_ = 0;
    int Se_ = 0;
    int Al_ = 0;
    int Ah_ = 0;
    int dcDone_ = 0;
    int acDoneCount_ = 0;
    bool dcDoneOf_[kMaxComponents] = {};
    int restartsLeft_ = 0;
    int nextRestartIndex_ = 0;

    std::unique_ptr<CDequantTable> quantTables_[kTableSlots];
    std::shared_ptr<const CHuffDecodeTable> dcTables_[kTableSlots];
    std::shared_ptr<const CHuffDecodeTable> acTables_[kTableSlots];
    CJpegComponent components_[kMaxComponents];

    // Destination.
    uint8_t* destination_ = nullptr;
    int destinationWidth_ = 0;
    int destinationHeight_ = 0;
    int destinationStride_ = 0;
    int destinationChannels_ = 0;
    int destinationColour_ = 0;
    RowSink* rowSink_ = nullptr;
    std::unique_ptr<uint8_t[]> sinkRow_;  // the one row the sink's rows are made in

    // Buffers, made at the first scan of the decode pass.
    std::unique_ptr<uint8_t, WorkAreaDeleter> arena_;
    bool outputReady_ = false;
    RowOutput rowOutput_;
    InverseDctRowRoutine inverseDctRow_ = inverseDctRowPlain;
    BitReader reader_;
    ProgressiveScanState progressiveState_;
    bool scansSinceProduction_ = false;
    int pendingRow_ = -1;  // 4:2:0 row waiting for the next MCU row's chroma
    // A byte per MCU of the picture, 0 where the data ran out before the
    // MCU was whole, and the Reach of each MCU row. Sequential pictures note
    // them as they are decoded, progressive ones when they are produced.
    uint8_t* mcuReached_ = nullptr;
    uint8_t* mcuRowReach_ = nullptr;
    // The data ran out in this restart interval: its further MCUs are not
    // decoded, as zero bits would only paint invented blocks.
    bool dataEnded_ = false;
    // The data ran out somewhere since the row began, also before a restart.
    bool missingDataSeen_ = false;
    // The first of the rows wholly beyond the data not yet emitted: they are
    // made black only if data is reached again below them.
    int firstBlackRow_ = -1;

    bool vectorRoutinesAllowed_ = true;
    CoefficientObserver* observer_ = nullptr;
    bool damaged_ = false;
    int rowsWritten_ = 0;
};

}  // namespace pictor
