// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorReport.h"

#include <QCoreApplication>

namespace platform
{

// Turns an escaped exception into an error message for the user, taking an AppError's own QString
// and decoding any other what() from the local 8-bit encoding.
void reportError(const std::exception& error)
{
    if (const auto* appError = dynamic_cast<const AppError*>(&error)) {
        showError(appError->text());
        return;
    }
    showError(QString::fromLocal8Bit(error.what()));
}

void reportUnknownError()
{
    showError(QCoreApplication::translate("Messages", "An unexpected error occurred."));
}

} // namespace platform
