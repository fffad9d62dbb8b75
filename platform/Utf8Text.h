// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in and out of UTF-8 with every character kept. Qt's plain conversions
// treat a leading U+FEFF as a byte-order mark and drop it, and its JSON
// reader does the same at the start of every string value: a password, a
// device's value or a name that begins with one would come back changed.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QString>

namespace platform
{

// The bytes as text, a leading U+FEFF kept as a character.
QString textFromUtf8(QByteArrayView bytes);

// The document as JSON text whose every string reads back as it was: U+FEFF
// is written as the escape "\ufeff", which any JSON reader (Qt's included)
// turns back into the character.
QByteArray jsonText(const QJsonDocument& document,
                    QJsonDocument::JsonFormat format = QJsonDocument::Compact);

} // namespace platform
