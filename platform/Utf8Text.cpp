// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Utf8Text.h"

#include <QStringDecoder>

namespace platform
{

QString textFromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray jsonText(const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    // Outside strings the writer puts only ASCII, so every U+FEFF it wrote
    // sits inside a string, where the escape means the same character.
    return document.toJson(format).replace("\xEF\xBB\xBF", "\\ufeff");
}

} // namespace platform
