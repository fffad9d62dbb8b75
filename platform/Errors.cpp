// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"

namespace platform
{

// Builds the user-facing errors: the subclasses only compose a message, and AppError keeps it
// twice, as UTF-8 for what() and unchanged for text().
AppError::AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

// An offendingText of 12x gives "'12x' is not a valid integer value".
ConversionError::ConversionError(const QString& offendingText)
    : AppError(QStringLiteral("'%1' is not a valid integer value").arg(offendingText))
{
}

RangeError::RangeError() : AppError(QStringLiteral("Range check error")) {}

IpError::IpError() : AppError(QStringLiteral("Ip is error ,please reimport!")) {}

WriteError::WriteError(const QString& fullPath)
    : AppError(QStringLiteral("Unable to write to %1").arg(fullPath))
{
}

} // namespace platform
