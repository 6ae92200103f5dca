// The position bar of the main form: a scroll bar that, when its value or
// range moves, paints again only where its slider was and where it is now.
// Painting the whole bar costs more than putting a picture on the screen:
// the style draws the groove's long lines pixel by pixel and hands that many
// pieces to worker threads. A move of the value or of the range changes
// nothing but the slider's place and length, so the rest of the bar stays as
// it was painted. Every other change (size, state, hover, style) paints the
// whole bar, as a scroll bar does.
#pragma once

#include <QScrollBar>

#include <optional>

class QStyleOptionSlider;

namespace shell {

class PositionScrollBar : public QScrollBar {
    Q_OBJECT
public:
    PositionScrollBar(Qt::Orientation orientation, QWidget* parent);

    // The pixels around the slider's rectangle that its frame may cover.
    static constexpr int kSliderMargin = 3;

protected:
    void sliderChange(SliderChange change) override;

private:
    // Everything a style may draw outside the slider by: the option without
    // the slider's place, and whether the bar sits at an end or has no range
    // (styles grey out an arrow or the whole bar then).
    struct Look {
        QRect rect;
        int state = 0;
        int direction = 0;
        int orientation = 0;
        bool upsideDown = false;
        bool noRange = false;
        bool atMinimum = false;
        bool atMaximum = false;
        qint64 paletteKey = 0;

        bool operator==(const Look&) const = default;
    };

    Look lookOf(const QStyleOptionSlider& option) const;
    QRect sliderOf(const QStyleOptionSlider& option) const;

    // The look and the slider as the last change left them.
    std::optional<Look> look_;
    QRect slider_;
};

}  // namespace shell
