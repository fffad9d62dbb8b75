// Under the bare "hicolor" fallback theme, which has none of these pictures,
// the style searches the theme for each of them, and that search loads every
// image format plugin before the window can appear. A real desktop theme is
// still asked, since its pictures are what the user expects to see.

#include "app/ButtonPicture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <cstddef>

namespace
{

// Where the toolkit keeps the pictures its styles fall back on.
const QString ToolkitPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

bool desktopThemeSet()
{
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

// Read as PNG, no guessing: a reader left to detect the format (even one
// told the format) asks every image plugin about the file, loading each.
QPixmap pngPicture(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon toolkitPicture(const QString& name)
{
    QIcon picture;
    for (const char* size : {"-16.png", "-24.png", "-32.png"}) {
        const QString file = ToolkitPictures + name + QLatin1String(size);
        if (!QFile::exists(file))
            continue;
        const QPixmap pixmap = pngPicture(file);
        if (!pixmap.isNull())
            picture.addPixmap(pixmap);
    }
    return picture;
}

// Each byte of the value as two hexadecimal digits, low digit first, in the
// order the bytes lie in memory: how the toolkit spells numbers in the keys
// of the pictures it loads by name.
template <typename Number> QString cacheKeyDigits(Number value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    QString digits;
    const auto* byte = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof value; ++i, ++byte) {
        digits += QLatin1Char(Digits[*byte & 0xf]);
        digits += QLatin1Char(Digits[*byte >> 4]);
    }
    return digits;
}

// The key under which a picture loaded by its file name is kept in the
// toolkit's picture cache: "qt_pixmap", the file's absolute path, its time of
// change, its size and the kind of picture (0, a plain pixmap).
QString pixmapCacheKey(const QString& file)
{
    const QFileInfo info(file);
    return QLatin1String("qt_pixmap") + info.absoluteFilePath() +
           cacheKeyDigits(quint32(info.lastModified().toSecsSinceEpoch())) +
           cacheKeyDigits(quint64(info.size())) + cacheKeyDigits(quint32(0));
}

} // namespace

QIcon buttonPicture(const QStyle* look, QStyle::StandardPixmap which, const QString& name)
{
    if (desktopThemeSet())
        return look->standardIcon(which);
    const QIcon picture = toolkitPicture(name);
    return picture.isNull() ? look->standardIcon(which) : picture;
}

void preloadGroupBoxFrame()
{
    const QString file = ToolkitPictures + QLatin1String("fusion_groupbox.png");
    if (!QFile::exists(file))
        return;
    const QString key = pixmapCacheKey(file);
    if (QPixmapCache::find(key, nullptr))
        return;
    const QPixmap picture = pngPicture(file);
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
}
