/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The general error report: no exception may cross into the Qt event loop, so
// every handler the window connects runs inside reportErrors().

#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <exception>
#include <utility>

namespace platform
{

// Shows the text of an escaped error with the error icon; unknown exceptions
// get a generic text so that nothing is lost silently.
void reportError(const std::exception& error);
void reportUnknownError();

template <typename Handler> void reportErrors(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        reportError(error);
    } catch (...) {
        reportUnknownError();
    }
}

} // namespace platform
