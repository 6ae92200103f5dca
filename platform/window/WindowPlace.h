#pragma once

#include <QRect>

#include <optional>

class QWindow;

namespace platform {

// Where the window system has a shown top-level window now: its own area on
// the screen, without any frame round it. A frameless window that the window
// manager moved or restored can be somewhere else than the toolkit last
// heard; a request that carries a place must start from this one. Nothing
// when the window system cannot say (no X server, or the window not shown).
std::optional<QRect> windowPlace(const QWindow* window);

}  // namespace platform
