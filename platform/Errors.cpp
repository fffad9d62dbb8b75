// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"

#include <QCoreApplication>

namespace platform
{

// Fixes the user's text at construction: the derived errors translate a message, fill in any %1
// and pass it to AppError. That keeps it twice, as UTF-8 for what() and as the QString that text()
// returns.
AppError::AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

ConversionError::ConversionError(const QString& offendingText)
    : AppError(QCoreApplication::translate("Messages", "'%1' is not a valid integer value")
                   .arg(offendingText))
{
}

RangeError::RangeError() : AppError(QCoreApplication::translate("Messages", "Range check error")) {}

IpError::IpError()
    : AppError(QCoreApplication::translate("Messages", "Ip is error ,please reimport!"))
{
}

WriteError::WriteError(const QString& fullPath)
    : AppError(QCoreApplication::translate("Messages", "Unable to write to %1").arg(fullPath))
{
}

} // namespace platform
