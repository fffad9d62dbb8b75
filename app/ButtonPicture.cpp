// Under the bare "hicolor" fallback theme, which has none of these pictures,
// the style searches the theme for each of them, and that search loads every
// image format plugin before the window can appear. A real desktop theme is
// still asked, since its pictures are what the user expects to see.

#include "app/ButtonPicture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace
{

// Where the toolkit keeps the pictures its styles fall back on.
const QString ToolkitPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

bool desktopThemeSet()
{
    const QString theme = QIcon::themeName();
    return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

QIcon toolkitPicture(const QString& name)
{
    QIcon picture;
    for (const char* size : {"-16.png", "-24.png", "-32.png"}) {
        const QString file = ToolkitPictures + name + QLatin1String(size);
        if (!QFile::exists(file))
            continue;
        // Read as PNG, no guessing: a reader left to detect the format asks
        // every image plugin about the file, loading each of them.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            picture.addPixmap(QPixmap::fromImage(image));
    }
    return picture;
}

} // namespace

QIcon buttonPicture(const QStyle* look, QStyle::StandardPixmap which, const QString& name)
{
    if (desktopThemeSet())
        return look->standardIcon(which);
    const QIcon picture = toolkitPicture(name);
    return picture.isNull() ? look->standardIcon(which) : picture;
}
