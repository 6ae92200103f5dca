#include "display/NearestStretch.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "decoders/pictor/pictor.h"
#include "display/NearestColumns.h"

namespace display {
namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000u;

// Which source pixel each target pixel takes: the target pixels inside the
// image, with the source column of each of their columns and the source row
// (counted from the picture's top) of each of their rows.
struct NearestMap {
    QRect to;
    NearestColumns columns;
    std::vector<int> rows;
};

std::optional<NearestMap> nearestMap(const QSize& picture, const QRect& source, const QRect& target,
                                     const QRect& bounds) {
    const QRect from = source & QRect(QPoint(0, 0), picture);
    NearestMap map{target & bounds, {}, {}};
    if (from.isEmpty() || map.to.isEmpty()) return std::nullopt;
    std::vector<int> columns(size_t(map.to.width()));
    for (int x = map.to.left(); x <= map.to.right(); ++x) {
        columns[size_t(x - map.to.left())] = from.left() + int(int64_t(x - target.left()) * from.width() / target.width());
    }
    map.columns = NearestColumns(std::move(columns), picture.width());
    map.rows.resize(size_t(map.to.height()));
    for (int y = map.to.top(); y <= map.to.bottom(); ++y) {
        map.rows[size_t(y - map.to.top())] = from.top() + int(int64_t(y - target.top()) * from.height() / target.height());
    }
    return map;
}

QRgb* targetRow(QImage& image, const NearestMap& map, size_t index) {
    return reinterpret_cast<QRgb*>(image.bits() + (map.to.top() + qsizetype(index)) * image.bytesPerLine()) +
           map.to.left();
}

// A BGR pixel read as four bytes: the fourth belongs to the next pixel, so
// the picture's last row, which has no next pixel for its last, is read byte
// by byte.
QRgb bgrPixel(const uchar* p) { return qRgb(p[2], p[1], p[0]); }
QRgb bgrPixelWide(const uchar* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return kOpaqueBlack | (v & 0x00FFFFFFu);
}

void gatherRow(const uchar* in, bool bgr, bool lastRow, const NearestColumns& columns, QRgb* out) {
    if (!bgr) {
        columns.gatherOpaque(reinterpret_cast<const QRgb*>(in), out);
        return;
    }
    const size_t width = columns.size();
    const int* column = columns.columns().data();
    if (!lastRow) {
        for (size_t i = 0; i < width; ++i) out[i] = bgrPixelWide(in + 3 * column[i]);
    } else {
        for (size_t i = 0; i < width; ++i) out[i] = bgrPixel(in + 3 * column[i]);
    }
}

// Where the JPEG's rows go: PICTOR asks for the rows the map shows and
// hands each over while it is still in the cache. A picture row that several
// target rows show (a picture drawn larger than it is) is gathered once and
// copied.
class JpegRows {
public:
    JpegRows(QImage& image, const QRect& source, const QRect& target)
        : image_(image), source_(source), target_(target) {}

    PictorRowSink sink() { return {this, &JpegRows::begin, &JpegRows::wants, &JpegRows::take}; }

    // Target rows whose picture row the data never reached are black.
    QRect finish(int rowsReached) {
        if (!map_) return {};
        for (size_t i = 0; i < map_->rows.size(); ++i) {
            if (map_->rows[i] < rowsReached) continue;
            std::fill_n(targetRow(image_, *map_, i), map_->columns.size(), kOpaqueBlack);
        }
        return map_->to;
    }

private:
    // The target rows that show each picture row, found once: PICTOR asks
    // about every row twice, whether it is wanted and with its pixels.
    static void begin(void* self, int width, int height) {
        auto& rows = *static_cast<JpegRows*>(self);
        rows.map_ = nearestMap(QSize(width, height), rows.source_, rows.target_, rows.image_.rect());
        if (!rows.map_) return;
        rows.targets_.assign(size_t(height), {0, 0});
        const std::vector<int>& shown = rows.map_->rows;
        for (size_t first = 0; first < shown.size();) {
            size_t last = first + 1;
            while (last < shown.size() && shown[last] == shown[first]) ++last;
            rows.targets_[size_t(shown[first])] = {first, last};
            first = last;
        }
    }

    // The target rows that show picture row `row`, none for a row outside the picture.
    std::pair<size_t, size_t> targetsOf(int row) const {
        if (!map_ || row < 0 || size_t(row) >= targets_.size()) return {0, 0};
        return targets_[size_t(row)];
    }

    static int wants(void* self, int row) {
        const auto [first, last] = static_cast<const JpegRows*>(self)->targetsOf(row);
        return first != last ? 1 : 0;
    }

    static void take(void* self, int row, const unsigned char* pixels) {
        auto& rows = *static_cast<JpegRows*>(self);
        const auto [first, last] = rows.targetsOf(row);
        if (first == last) return;
        QRgb* gathered = targetRow(rows.image_, *rows.map_, first);
        rows.map_->columns.gatherOpaque(reinterpret_cast<const QRgb*>(pixels), gathered);
        for (size_t i = first + 1; i < last; ++i) {
            std::memcpy(targetRow(rows.image_, *rows.map_, i), gathered, rows.map_->columns.size() * sizeof(QRgb));
        }
    }

    QImage& image_;
    QRect source_;
    QRect target_;
    std::optional<NearestMap> map_;
    std::vector<std::pair<size_t, size_t>> targets_;
};

}  // namespace

bool takesNearestStretch(const QImage& image) {
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

bool nearestSource(const QImage& picture) {
    return picture.format() == QImage::Format_BGR888 || picture.format() == QImage::Format_RGB32;
}

QRect stretchNearest(const QImage& picture, const QRect& source, QImage& image, const QRect& target,
                     RowOrder order) {
    std::optional<NearestMap> map = nearestMap(picture.size(), source, target, image.rect());
    if (!map) return {};
    const bool bgr = picture.format() == QImage::Format_BGR888;
    const int lastRow = picture.height() - 1;
    int previous = -1;
    for (size_t i = 0; i < map->rows.size(); ++i) {
        const int row = order == RowOrder::TopDown ? map->rows[i] : lastRow - map->rows[i];
        QRgb* out = targetRow(image, *map, i);
        // A picture drawn larger than it is repeats its rows: the row drawn
        // just before is copied as it stands.
        if (row == previous) {
            std::memcpy(out, targetRow(image, *map, i - 1), map->columns.size() * sizeof(QRgb));
            continue;
        }
        gatherRow(picture.constScanLine(row), bgr, row == lastRow, map->columns, out);
        previous = row;
    }
    return map->to;
}

JpegStretch stretchJpegNearest(std::span<const uint8_t> jpeg, const QRect& source, QImage& image,
                               const QRect& target) {
    if (jpeg.empty() || jpeg.size() > size_t(INT_MAX) || !takesNearestStretch(image)) return {};
    JpegRows rows(image, source, target);
    const PictorRowSink sink = rows.sink();
    const int reached = PictorDecodeRows(jpeg.data(), int(jpeg.size()), &sink);
    if (reached < 0) return {};
    return {true, rows.finish(reached)};
}

}  // namespace display
