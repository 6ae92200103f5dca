// The one exception type for the class-library errors that a handler may let
// escape ("Invalid argument to date encode", "JPEG error #%d", ...). Handler
// entries catch it and show its text in a box titled "Quillon".
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

class ClassLibraryError : public std::runtime_error {
public:
    explicit ClassLibraryError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace ui
