/*
 * On each slider change, the style option's slider-independent look and the slider rectangle are
 * compared with those stored by the previous change. Only a value, range or steps change with an
 * unchanged look and a non-transient style takes the narrow path, which repaints the old and new
 * slider areas. Every other change goes to QScrollBar's own handling.
 */
#include "shell/common/PositionScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace shell {

PositionScrollBar::PositionScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    // The style fills the whole bar: the form's backdrop beneath it need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PositionScrollBar::Look PositionScrollBar::lookOf(const QStyleOptionSlider& option) const {
    return {.rect = option.rect,
            .state = int(option.state),
            .direction = int(option.direction),
            .orientation = int(option.orientation),
            .upsideDown = option.upsideDown,
            .noRange = option.minimum == option.maximum,
            .atMinimum = option.sliderPosition == option.minimum,
            .atMaximum = option.sliderPosition == option.maximum,
            .paletteKey = option.palette.cacheKey()};
}

QRect PositionScrollBar::sliderOf(const QStyleOptionSlider& option) const {
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void PositionScrollBar::sliderChange(SliderChange change) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const Look look = lookOf(option);
    const QRect slider = sliderOf(option);
    // With no stored look (the first change), this is false, so the first change always takes the
    // full path.
    const bool movesSliderOnly =
        (change == SliderValueChange || change == SliderRangeChange || change == SliderStepsChange) && look_ &&
        *look_ == look && !style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this);
    const QRect before = slider_;
    // Both are stored before either path returns, so the next change compares against this one
    // even after a full repaint.
    look_ = look;
    slider_ = slider;
    // On the narrow path the base sliderChange is not called, so its repaint of the whole bar is
    // skipped.
    if (!movesSliderOnly) {
        QScrollBar::sliderChange(change);
        return;
    }
    // An unchanged slider rectangle, such as a value step too small to move the slider a pixel,
    // repaints nothing.
    if (slider == before) return;
    const QMargins frame(kSliderMargin, kSliderMargin, kSliderMargin, kSliderMargin);
    // Each rectangle is widened by 3 pixels on every side to cover the slider's frame, then
    // clipped to the bar.
    update(before.marginsAdded(frame) & rect());
    update(slider.marginsAdded(frame) & rect());
}

}  // namespace shell
