// The skin faces as the forms load them: by resource number, or by the name
// of the control a design-time picture belongs to.
#pragma once

#include <QPixmap>

#include "shell/common/SkinFace.h"

namespace shell {

// The face with the number; a null pixmap when the skin has no such face.
QPixmap skinFace(SkinFace face);

// The design-time picture of the named control ("iconStop", "exportHint", ...).
QPixmap skinPicture(const char* controlName);

}  // namespace shell
