#include "shell/common/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace shell {

RadioGroup::RadioGroup(QWidget* parent, const char* name, const QStringList& items, int columns)
    : QGroupBox(parent) {
    setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setSpacing(2);
    auto* group = new QButtonGroup(this);
    const int perRow = columns > 0 ? columns : 1;
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        group->addButton(item, i);
        grid->addWidget(item, i / perRow, i % perRow);
        buttons_.push_back(item);
    }
    connect(group, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

int RadioGroup::ItemIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    }
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < count()) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
    }
}

QRadioButton* RadioGroup::button(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

}  // namespace shell
