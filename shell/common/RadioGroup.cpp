/*
 * A group box that lays radio buttons out in a grid, row by row, and keeps them in a vector whose
 * positions are also their ids in the button group. A user click arrives as the group's idClicked
 * and is re-emitted as clicked; the index methods only read or set the check state.
 */
#include "shell/common/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace shell {

RadioGroup::RadioGroup(QWidget* parent, const char* name, const QStringList& items, int columns)
    : QGroupBox(parent),
      grid_(new QGridLayout(this)),
      group_(new QButtonGroup(this)),
      columns_(columns > 0 ? columns : 1) {
    setObjectName(QString::fromLatin1(name));
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setSpacing(2);
    setItems(items);
    connect(group_, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

void RadioGroup::setItems(const QStringList& items) {
    // Each old button is taken out of the button group before it is deleted.
    for (QRadioButton* old : buttons_) {
        group_->removeButton(old);
        delete old;
    }
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        group_->addButton(item, i);
        // For example, with 5 items in 2 columns, item 4 goes to row 2, column 0.
        grid_->addWidget(item, i / columns_, i % columns_);
        buttons_.push_back(item);
    }
}

int RadioGroup::itemIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    }
    // -1 when no button is checked, as after setItems.
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    // An out-of-range index, -1 included, is ignored and leaves the current choice as it is.
    if (index >= 0 && index < count()) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
    }
}

QRadioButton* RadioGroup::button(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

}  // namespace shell
