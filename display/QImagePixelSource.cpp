// QImage reads for the code readers.
#include "display/QImagePixelSource.h"

namespace display {

PixelRgb QImagePixelSource::pixelInside(int column, int row) const {
    // pixel() converts every image format to one colour value; the position was
    // checked by the caller, so Qt's own out-of-range answer (black) never occurs.
    const QRgb colour = image_.pixel(column, row);
    return {static_cast<uint8_t>(qRed(colour)), static_cast<uint8_t>(qGreen(colour)),
            static_cast<uint8_t>(qBlue(colour))};
}

}  // namespace display
