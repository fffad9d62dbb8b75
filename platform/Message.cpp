// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Message.h"

#include <QCoreApplication>

namespace platform
{

// Pairs a text with the kind and caption that belong together: a translated caption for
// information, the application title for plain and error messages, the caller's own for warnings.
// The text passes through unchanged.
QString applicationTitle()
{
    return QStringLiteral("Quillon");
}

Message informationMessage(const QString& text)
{
    return Message{MessageKind::Information, QCoreApplication::translate("Messages", "Information"),
                   text};
}

Message plainMessage(const QString& text)
{
    return Message{MessageKind::Plain, applicationTitle(), text};
}

Message warningMessage(const QString& caption, const QString& text)
{
    return Message{MessageKind::Warning, caption, text};
}

Message errorMessage(const QString& text)
{
    return Message{MessageKind::Error, applicationTitle(), text};
}

} // namespace platform
