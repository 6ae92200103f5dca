// The exception boundary of every slot and event handler: an error that a
// handler lets escape is shown in a box titled "Quillon", as the class
// library's application object does, and never reaches Qt's event loop.
#pragma once

#include <exception>
#include <utility>

namespace shell {

// Shows the text of an escaped error; never throws.
void reportEscapedError(const char* text) noexcept;

template <class Body>
void guardHandler(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        reportEscapedError(error.what());
    } catch (...) {
        reportEscapedError("Unknown error");
    }
}

// A slot without arguments that runs the body inside the boundary.
template <class Body>
auto guarded(Body body) {
    return [body = std::move(body)]() mutable { guardHandler(body); };
}

}  // namespace shell
