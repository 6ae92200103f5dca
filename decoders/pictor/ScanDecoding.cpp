// The decode pass at each scan header: buffer set-up, the sequential
// picture decoded MCU row by MCU row straight into the destination, and the
// progressive scans decoded into the whole picture's coefficients.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "JpegStreamDecoder.h"
#include "RecycledMemory.h"

namespace pictor {

namespace {

// Work buffers beyond this are refused: no picture the library accepts
// comes near it.
constexpr uint64_t kMaxArenaBytes = uint64_t{512} << 20;
constexpr size_t kBlockBytes = 64 * sizeof(int16_t);

uint64_t alignUp(uint64_t value) { return (value + 63) & ~uint64_t{63}; }

int divideRoundingUp(int64_t value, int64_t divisor) { return static_cast<int>((value + divisor - 1) / divisor); }

}  // namespace

void WorkAreaDeleter::operator()(uint8_t* p) const { giveBackBlock(BlockKind::workArea, p, capacity); }

int32_t CJpegStreamDecoder::runScan()
{
    if (scansDecoded_ >= kMaxScans) return kBadScan;
    ++scansDecoded_;
    if (const int32_t code = AllocateBuffers(); code != kOk) return code;
    if (const int32_t code = checkScanTables(); code != kOk) return code;
    if (info_.progressive == 0) return DecodeSequential();
    // A failed progressive scan is not the end: the scans decoded so far
    // still make a picture, and parsing goes on at the next marker.
    if (DecodeProgressiveScan() != kOk) damaged_ = true;
    scansSinceProduction_ = true;
    acDoneCount_ = 0;
    for (int i = 0; i < info_.componentCount; ++i) acDoneCount_ += components_[i].acDone;
    return kOk;
}

int32_t CJpegStreamDecoder::AllocateBuffers()
{
    if (info_.samplingClass == kSamplingOther) return kNotSupported;
    if (arena_) return kOk;
    computeGeometry();
    const int count = info_.componentCount;
    int maxH = 1;
    int maxV = 1;
    for (int i = 0; i < count; ++i) {
        maxH = std::max(maxH, components_[i].H);
        maxV = std::max(maxV, components_[i].V);
    }

    // Sizes first, in 64 bits, then one allocation for everything.
    uint64_t coefficientBytes[kMaxComponents] = {};
    uint64_t flagBytes[kMaxComponents] = {};
    uint64_t blockReachBytes[kMaxComponents] = {};
    uint64_t sampleRowBytes[kMaxComponents] = {};
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        CJpegComponent& c = components_[i];
        c.sampleWidth = divideRoundingUp(int64_t{info_.width} * c.H, maxH);
        c.sampleHeight = divideRoundingUp(int64_t{info_.height} * c.V, maxV);
        c.widthInBlocks = divideRoundingUp(c.sampleWidth, 8);
        c.heightInBlocks = divideRoundingUp(c.sampleHeight, 8);
        c.blocksPerLine = info_.mcusPerRow * c.H;
        const uint64_t gridRows = uint64_t(info_.progressive != 0 ? info_.mcuRows : 1) * uint64_t(c.V);
        coefficientBytes[i] = alignUp(uint64_t(c.blocksPerLine) * gridRows * kBlockBytes);
        // A byte per block of a sequential MCU row; the non-zero mask and
        // the reach of every block of a progressive picture.
        const uint64_t gridBlocks = uint64_t(c.blocksPerLine) * gridRows;
        const uint64_t flagSize = info_.progressive != 0 ? sizeof(uint64_t) : 1;
        flagBytes[i] = alignUp(gridBlocks * flagSize);
        blockReachBytes[i] = info_.progressive != 0 ? alignUp(gridBlocks) : 0;
        sampleRowBytes[i] = alignUp(uint64_t(c.blocksPerLine) * 8 + kRowLead + RowOutput::kRowSlack);
        // The MCU row's sample rows and the kept last row of the one before.
        total += coefficientBytes[i] + flagBytes[i] + blockReachBytes[i] + sampleRowBytes[i] * (uint64_t(c.V) * 8 + 1);
    }
    // How far the data reached, by MCU and by MCU row.
    const uint64_t mcuReachBytes = alignUp(uint64_t(info_.mcusPerRow) * uint64_t(info_.mcuRows));
    const uint64_t reachBytes = mcuReachBytes + alignUp(uint64_t(info_.mcuRows));
    const uint64_t scratchBytes = alignUp(RowOutput::scratchBytes(info_.width));
    total += reachBytes + scratchBytes;
    if (total > kMaxArenaBytes) return kInternalFailure;

    size_t capacity = 0;
    uint8_t* arena = static_cast<uint8_t*>(takeBlock(BlockKind::workArea, static_cast<size_t>(total), capacity));
    if (arena == nullptr) return kInternalFailure;
    std::memset(arena, 0, total);
    arena_ = std::unique_ptr<uint8_t, WorkAreaDeleter>(arena, WorkAreaDeleter{capacity});

    uint8_t* next = arena;
    for (int i = 0; i < count; ++i) {
        CJpegComponent& c = components_[i];
        c.coefficients = reinterpret_cast<int16_t*>(next);
        next += coefficientBytes[i];
        c.blockHasAc = info_.progressive != 0 ? nullptr : next;
        c.nonZeroAc = info_.progressive != 0 ? reinterpret_cast<uint64_t*>(next) : nullptr;
        next += flagBytes[i];
        c.blockReach = info_.progressive != 0 ? next : nullptr;
        next += blockReachBytes[i];
        c.sampleStride = static_cast<ptrdiff_t>(sampleRowBytes[i]);
        c.samples = next + kRowLead;
        next += sampleRowBytes[i] * uint64_t(c.V) * 8;
        c.previousRow = next + kRowLead;
        next += sampleRowBytes[i];
    }
    mcuReached_ = next;
    mcuRowReach_ = next + mcuReachBytes;
    next += reachBytes;
    inverseDctRow_ = chooseInverseDctRow(vectorRoutinesAllowed_);
    return setUpOutput(next);
}

int32_t CJpegStreamDecoder::setUpOutput(uint8_t* scratch)
{
    outputReady_ = false;
    const int count = info_.componentCount;
    if (info_.colour == kColourUndetermined && destinationColour_ == kColourUndetermined && count != 1 &&
        count != 3 && count != 4) {
        return kNotSupported;
    }
    if (destination_ == nullptr || destinationWidth_ == 0 || destinationHeight_ == 0) return kOk;
    RowOutputSetup setup;
    setup.components = count;
    for (int i = 0; i < count; ++i) {
        setup.horizontalScale[i] = components_[i].horizontalScale;
        setup.verticalScale[i] = components_[i].verticalScale;
        setup.storedWidth[i] = components_[i].sampleWidth;
    }
    setup.pictureColour = info_.colour;
    setup.destinationColour = destinationColour_;
    setup.destinationChannels = destinationChannels_;
    setup.pictureWidth = info_.width;
    setup.width = std::min(destinationWidth_, info_.width);
    setup.allowSimd = vectorRoutinesAllowed_;
    // A colour pair without a conversion writes nothing.
    outputReady_ = rowOutput_.setUp(setup, scratch) == kOk;
    return kOk;
}

int32_t CJpegStreamDecoder::checkScanTables() const
{
    const bool progressive = info_.progressive != 0;
    const bool acScan = Ss_ != 0 && Se_ != 0;
    for (int j = 0; j < (progressive ? scanComponentCount_ : info_.componentCount); ++j) {
        const CJpegComponent& c = components_[progressive ? scanComponents_[j] : j];
        const bool needsDc = !progressive || (!acScan && Ah_ == 0);
        const bool needsAc = !progressive || acScan;
        if (needsDc && !dcTables_[c.dcTableId]) return kBadHuffmanTable;
        if (needsAc && !acTables_[c.acTableId]) return kBadHuffmanTable;
        if (!progressive && !quantTables_[c.quantTableId]) return kBadQuantTable;
    }
    return kOk;
}

void CJpegStreamDecoder::startEntropyData()
{
    reader_.start(data_, size_, position_);
    marker_ = 0;
    for (CJpegComponent& component : components_) component.dcPredictor = 0;
    progressiveState_ = {};
    dataEnded_ = false;
}

void CJpegStreamDecoder::endEntropyData()
{
    if (reader_.usedMissingData()) {
        damaged_ = true;
        missingDataSeen_ = true;
    }
    position_ = reader_.position();
    marker_ = reader_.marker();
}

int32_t CJpegStreamDecoder::DecodeSequential()
{
    startEntropyData();
    pendingRow_ = -1;
    firstBlackRow_ = -1;
    for (int row = 0; row < info_.mcuRows; ++row) {
        // A row whose data fails part-way is still shown; the next row
        // goes on from where the decoding stopped.
        DecodeHuffmanRow(row);
        notifyObserver(row, false);
        InverseDctRow(row, false);
    }
    finishOutput();
    endEntropyData();
    return kOk;
}

int32_t CJpegStreamDecoder::DecodeHuffmanRow(int mcuRow)
{
    const int count = info_.componentCount;
    McuPlan plan;
    for (int i = 0; i < count; ++i) {
        CJpegComponent& c = components_[i];
        for (int v = 0; v < c.V; ++v) {
            for (int h = 0; h < c.H; ++h) {
                // Only samplings of at most four blocks a component get here.
                if (plan.count == static_cast<int>(std::size(plan.blocks))) return kNotSupported;
                const size_t first = size_t(v) * size_t(c.blocksPerLine) + size_t(h);
                plan.blocks[plan.count++] = {c.coefficients + first * 64, c.blockHasAc + first, size_t(c.H),
                                             dcTables_[c.dcTableId].get(), acTables_[c.acTableId].get(),
                                             &c.dcPredictor};
            }
        }
    }
    std::memset(mcuReached_ + size_t(mcuRow) * size_t(info_.mcusPerRow), 1, size_t(info_.mcusPerRow));
    // Blocks left undecoded stay zero, never the previous row's
    // coefficients: the inverse transform leaves every block of the row
    // zeroed behind it.
    clearHasAc();
    if (!dataEnded_) {
        // Rows the data reaches whole, nearly all, are decoded without a
        // test an MCU. A row where the data ran out is decoded again, MCU by
        // MCU, from the state it began with.
        const RowStart start = rowStart();
        missingDataSeen_ = false;
        const int32_t code = decodeMcuRow<false>(plan, mcuRow);
        if (!missingDataSeen_ && !reader_.usedMissingData()) {
            noteRowReach(mcuRow, true);
            return code;
        }
        restartRow(start);
    }
    return decodeMcuRow<true>(plan, mcuRow);
}

void CJpegStreamDecoder::clearHasAc()
{
    for (int i = 0; i < info_.componentCount; ++i) {
        const CJpegComponent& c = components_[i];
        std::memset(c.blockHasAc, 0, size_t(c.blocksPerLine) * size_t(c.V));
    }
}

CJpegStreamDecoder::RowStart CJpegStreamDecoder::rowStart() const
{
    RowStart start{reader_, position_, marker_, restartsLeft_, nextRestartIndex_, dataEnded_, {}};
    for (int i = 0; i < kMaxComponents; ++i) start.predictors[i] = components_[i].dcPredictor;
    return start;
}

void CJpegStreamDecoder::restartRow(const RowStart& start)
{
    reader_ = start.reader;
    position_ = start.position;
    marker_ = start.marker;
    restartsLeft_ = start.restartsLeft;
    nextRestartIndex_ = start.nextRestartIndex;
    dataEnded_ = start.dataEnded;
    for (int i = 0; i < kMaxComponents; ++i) components_[i].dcPredictor = start.predictors[i];
    // The entropy decoder fills zeroed blocks.
    for (int i = 0; i < info_.componentCount; ++i) {
        const CJpegComponent& c = components_[i];
        std::memset(c.coefficients, 0, size_t(c.blocksPerLine) * size_t(c.V) * 64 * sizeof(int16_t));
    }
    clearHasAc();
}

template <bool Careful>
int32_t CJpegStreamDecoder::decodeMcuRow(const McuPlan& plan, int mcuRow)
{
    uint8_t* reached = mcuReached_ + size_t(mcuRow) * size_t(info_.mcusPerRow);
    // The reader lives in a local while blocks are decoded, so that it can
    // stay in registers; restarts go through the member.
    BitReader reader = reader_;
    bool ended = Careful && dataEnded_;
    bool whole = true;
    for (int x = 0; x < info_.mcusPerRow; ++x) {
        if (restartDue()) {
            reader_ = reader;
            ResetScanState();
            reader = reader_;
            ended = dataEnded_;
        }
        if constexpr (Careful) {
            if (ended) {
                // Left zeroed, and black on screen.
                reached[x] = 0;
                whole = false;
                countMcu();
                continue;
            }
        }
        for (int b = 0; b < plan.count; ++b) {
            const McuPlan::Block& m = plan.blocks[b];
            const size_t at = size_t(x) * m.blocksPerMcu;
            int16_t* block = m.coefficients + at * 64;
            const BlockResult result = decodeSequentialBlock(reader, *m.dc, *m.ac, *m.predictor, block);
            if (result == BlockResult::bad) {
                // Shown by its DC alone; the AC values it got before the
                // bad code must not reach the next row.
                std::memset(block + 1, 0, 63 * sizeof(int16_t));
                if constexpr (Careful) {
                    // Past the end of the data the rest of the row is black.
                    const bool missing = reader.usedMissingData();
                    if (missing) std::memset(reached + x, 0, size_t(info_.mcusPerRow - x));
                    noteRowReach(mcuRow, whole && !missing);
                    dataEnded_ = missing;
                }
                reader_ = reader;
                damaged_ = true;
                return kInternalFailure;
            }
            m.hasAc[at] = result == BlockResult::withAc ? 1 : 0;
        }
        if constexpr (Careful) {
            // An MCU that took bits from behind the data is made up in part.
            // It keeps what it decoded, as libjpeg-turbo does, so that its
            // neighbours' interpolated chroma comes out the same, but is
            // shown black; the MCUs after it up to the next restart are not
            // decoded at all, as zero bits would only paint invented blocks.
            if (reader.usedMissingData()) {
                reached[x] = 0;
                whole = false;
                ended = true;
                damaged_ = true;
            }
        }
        countMcu();
    }
    if constexpr (Careful) {
        noteRowReach(mcuRow, whole);
        dataEnded_ = ended;
    }
    reader_ = reader;
    return kOk;
}

int32_t CJpegStreamDecoder::DecodeProgressiveScan()
{
    if (Al_ > 13 || Ah_ > 13) return kBadScan;
    startEntropyData();
    const bool acScan = Ss_ != 0 && Se_ != 0;
    int32_t code;
    if (acScan) {
        code = Ss_ <= Se_ && Se_ <= 63 ? decodeProgressiveAc() : kBadScan;
    } else {
        code = decodeProgressiveDc();
    }
    endEntropyData();
    return code;
}

int32_t CJpegStreamDecoder::decodeProgressiveDc()
{
    return Ah_ == 0 ? decodeProgressiveDcBand<false>() : decodeProgressiveDcBand<true>();
}

template <bool Refine>
int32_t CJpegStreamDecoder::decodeProgressiveDcBand()
{
    // The blocks of one MCU, each with its place in the MCU at (0, 0) and
    // how many blocks it moves per MCU column and per MCU row. A scan of one
    // component has MCUs of one block each.
    struct McuBlock {
        int16_t* coefficients;
        uint8_t* reach;
        size_t columnStep;
        size_t rowStep;
        const CHuffDecodeTable* dc;
        int16_t* predictor;
    };
    McuBlock plan[kMaxComponents * 4];
    int planned = 0;
    int mcuColumns = info_.mcusPerRow;
    int mcuRows = info_.mcuRows;
    const bool single = scanComponentCount_ == 1;
    for (int j = 0; j < scanComponentCount_; ++j) {
        CJpegComponent& c = components_[scanComponents_[j]];
        const int blockColumns = single ? 1 : c.H;
        const int blockRows = single ? 1 : c.V;
        for (int v = 0; v < blockRows; ++v) {
            for (int h = 0; h < blockColumns; ++h) {
                // Only samplings of at most four blocks a component get here.
                if (planned == static_cast<int>(std::size(plan))) return kNotSupported;
                const size_t first = size_t(v) * size_t(c.blocksPerLine) + size_t(h);
                plan[planned++] = {c.coefficients + first * 64, c.blockReach + first, size_t(blockColumns),
                                   size_t(blockRows) * size_t(c.blocksPerLine), dcTables_[c.dcTableId].get(),
                                   &c.dcPredictor};
            }
        }
        if (single) {
            mcuColumns = c.widthInBlocks;
            mcuRows = c.heightInBlocks;
        }
    }
    const int al = Al_;
    // The reader lives in a local while blocks are decoded, so that it can
    // stay in registers; restarts go through the member.
    BitReader reader = reader_;
    // The data ran out in this restart interval: its further MCUs are not
    // decoded, as zero bits would only paint invented blocks.
    bool ended = false;
    int32_t code = kOk;
    for (int y = 0; y < mcuRows && code == kOk; ++y) {
        for (int x = 0; x < mcuColumns; ++x) {
            if (restartDue()) {
                reader_ = reader;
                ResetScanState();
                reader = reader_;
                ended = dataEnded_;
            }
            if (ended) {
                countMcu();
                continue;
            }
            if constexpr (Refine) {
                // One bit a block: the bits of a whole MCU are there at once.
                reader.ensure(planned);
                for (int b = 0; b < planned; ++b) {
                    const McuBlock& m = plan[b];
                    int16_t& dc = m.coefficients[(size_t(y) * m.rowStep + size_t(x) * m.columnStep) * 64];
                    dc = static_cast<int16_t>(dc | (reader.takeBit() << al));
                }
            } else {
                for (int b = 0; b < planned && code == kOk; ++b) {
                    const McuBlock& m = plan[b];
                    int16_t* block = m.coefficients + (size_t(y) * m.rowStep + size_t(x) * m.columnStep) * 64;
                    if (!decodeDcFirst(reader, *m.dc, *m.predictor, al, block)) code = kInternalFailure;
                }
            }
            // An MCU that took bits from behind the data keeps them, as
            // libjpeg-turbo does, but is made up in part, also when those
            // bits made no sense; one the data broke off in did not arrive.
            ended = reader.usedMissingData();
            const uint8_t reach = ended ? kMadeUp : Refine || code != kOk ? 0 : kDcArrived;
            for (int b = 0; b < planned; ++b) {
                const McuBlock& m = plan[b];
                m.reach[size_t(y) * m.rowStep + size_t(x) * m.columnStep] |= reach;
            }
            if (code != kOk) break;
            countMcu();
        }
    }
    reader_ = reader;
    if (code != kOk) return code;
    if (Al_ == 0) {
        for (int j = 0; j < scanComponentCount_; ++j) dcDoneOf_[scanComponents_[j]] = true;
        bool all = true;
        for (int i = 0; i < info_.componentCount; ++i) all = all && dcDoneOf_[i];
        dcDone_ = all ? 1 : 0;
    }
    return kOk;
}

int32_t CJpegStreamDecoder::decodeProgressiveAc()
{
    return Ah_ == 0 ? decodeProgressiveAcBand<false>() : decodeProgressiveAcBand<true>();
}

template <bool Refine>
int32_t CJpegStreamDecoder::decodeProgressiveAcBand()
{
    CJpegComponent& c = components_[scanComponentIndex_];
    const CHuffDecodeTable& table = *acTables_[c.acTableId];
    const int ss = Ss_;
    const int se = Se_;
    const int al = Al_;
    BitReader reader = reader_;
    ProgressiveScanState state = progressiveState_;
    int32_t code = kOk;
    // As in DC scans: the blocks behind the data's end in this restart
    // interval keep what the scans before gave them.
    bool ended = false;
    for (int row = 0; row < c.heightInBlocks && code == kOk; ++row) {
        const size_t first = size_t(row) * size_t(c.blocksPerLine);
        int16_t* block = c.coefficients + first * 64;
        uint64_t* nonZero = c.nonZeroAc + first;
        uint8_t* reach = c.blockReach + first;
        for (int column = 0; column < c.widthInBlocks; ++column, block += 64, ++nonZero, ++reach) {
            // In a scan of one component every block is an MCU, also for
            // the restart count.
            if (restartDue()) {
                reader_ = reader;
                ResetScanState();
                reader = reader_;
                state = progressiveState_;
                ended = dataEnded_;
            }
            if (ended) {
                countMcu();
                continue;
            }
            bool decoded;
            if constexpr (Refine) {
                decoded = decodeAcRefine(reader, table, state, ss, se, al, block, *nonZero);
            } else {
                decoded = decodeAcFirst(reader, table, state, ss, se, al, block, *nonZero);
            }
            // Zero bits from behind the data's end may also make no sense.
            if (reader.usedMissingData()) {
                *reach |= kMadeUp;
                ended = true;
            }
            if (!decoded) {
                code = kInternalFailure;
                break;
            }
            countMcu();
        }
    }
    reader_ = reader;
    progressiveState_ = state;
    if (code != kOk) return code;
    if (Al_ == 0) c.acDone = 1;
    return kOk;
}

}  // namespace pictor
