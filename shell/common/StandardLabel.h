// The video standard shown beside the picture. The standard is kept here as
// state, which the window's height and the automation read; the label's text
// only shows it. NTSC until a recording tells its own, none after a picture
// that could not be read.
#pragma once

#include <QLabel>

namespace shell {

enum class ShownStandard { Ntsc, Pal, None };

class StandardLabel : public QLabel {
public:
    explicit StandardLabel(QWidget* parent);

    void showStandard(ShownStandard standard);
    void showStandard(bool ntsc) { showStandard(ntsc ? ShownStandard::Ntsc : ShownStandard::Pal); }
    ShownStandard standard() const { return standard_; }

private:
    ShownStandard standard_ = ShownStandard::Ntsc;
};

}  // namespace shell
