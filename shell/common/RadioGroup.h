// The radio group of the forms: a framed set of captions of which one (or
// none, -1) is chosen. Setting the choice from code runs no handler; the
// callers run the group's click handler themselves where the forms expect it.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace shell {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const char* name, const QStringList& items, int columns);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const;
    // Replaces the items; afterwards none is chosen.
    void setItems(const QStringList& items);

signals:
    // The operator chose an item.
    void clicked();

private:
    QGridLayout* grid_;
    QButtonGroup* group_;
    int columns_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace shell
