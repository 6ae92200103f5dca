// Controls that hang off the right or bottom edge of a form keep their
// distance to it, and controls anchored to both edges stretch, when the form
// changes size; as the forms' class library does with its anchors.
#pragma once

#include <QSize>

#include <vector>

class QWidget;

namespace shell {

enum AnchorEdge : unsigned { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

class FormAnchors {
public:
    void add(QWidget* control, unsigned edges);
    // Moves and stretches the anchored controls from the form size they were
    // laid out for to the new one; nothing when the size has not changed.
    void follow(QSize formSize);
    // The size the controls are laid out for now.
    QSize laidOutFor() const { return laidOutFor_; }
    void setLaidOutFor(QSize size) { laidOutFor_ = size; }

private:
    struct Anchor {
        QWidget* control;
        unsigned edges;
    };
    std::vector<Anchor> anchors_;
    QSize laidOutFor_;
};

}  // namespace shell
