// Whether controls take the focus from the tab key; a radio group passes it
// to its buttons.
#pragma once

#include <QRadioButton>
#include <QWidget>

#include <initializer_list>

#include "shell/common/RadioGroup.h"

namespace shell {

inline void setTabStops(std::initializer_list<QWidget*> controls, bool on) {
    const Qt::FocusPolicy policy = on ? Qt::StrongFocus : Qt::NoFocus;
    for (QWidget* control : controls) {
        if (auto* group = qobject_cast<RadioGroup*>(control)) {
            for (int i = 0; i < group->count(); ++i) group->button(i)->setFocusPolicy(policy);
        } else {
            control->setFocusPolicy(policy);
        }
    }
}

}  // namespace shell
