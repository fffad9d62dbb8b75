// SPDX-License-Identifier: GPL-3.0-or-later
// Under the bare "hicolor" fallback theme, which has none of these pictures,
// the style searches the theme for each of them, and that search loads every
// image format plugin before the window can appear. A real desktop theme is
// still asked, since its pictures are what the user expects to see.

#include "app/ButtonIcons.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <cstddef>
#include <utility>

namespace app
{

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
void readAsPngOnly(QImageReader& reader)
{
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

QPixmap pngPicture(const QString& file)
{
    QImageReader reader(file);
    readAsPngOnly(reader);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The picture's size from the file's header; invalid when there is no such
// file or it is no PNG. A reader told the format reads from the file without
// asking whether it opened, and a missing file would have it write read
// errors to standard error at every start: the toolkit has some sizes of a
// picture and not others.
QSize pngSize(const QString& file)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&source);
    readAsPngOnly(reader);
    return reader.size();
}

// One file of a toolkit picture: its size is known from the file's header,
// its pixels once read.
struct PictureFile {
    QString path;
    QSize size;
    QPixmap read;
};

int area(const QSize& size)
{
    return size.width() * size.height();
}

// A toolkit picture that is read only in the sizes it is drawn at: the files
// come in several sizes, a button shows one of them, and reading a file costs
// more than the rest of setting the picture up. The choice, the scaling and
// the looks of the other modes are those of a plain icon holding every file:
// of two files the smaller if both have at least the area asked for, else the
// larger; scaled down to fit; other modes drawn by the style from the normal
// picture.
class ToolkitPictureEngine : public QIconEngine
{
  public:
    explicit ToolkitPictureEngine(QList<PictureFile> files) : files_(std::move(files)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return fitted(best(size).size, size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        PictureFile& file = best(size);
        const QSize shown = fitted(file.size, size);
        const quint64 key = quint64(&file - files_.data()) << 40 |
                            quint64(quint16(shown.width())) << 24 |
                            quint64(quint16(shown.height())) << 8 | quint64(mode);
        if (const auto drawn = drawn_.constFind(key); drawn != drawn_.cend())
            return *drawn;
        if (file.read.isNull())
            file.read = pngPicture(file.path);
        QPixmap picture = file.read;
        if (!picture.isNull() && picture.size() != shown)
            picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!picture.isNull() && mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, picture, &option);
            if (!generated.isNull())
                picture = generated;
        }
        drawn_.insert(key, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const PictureFile& file : files_)
            sizes.append(file.size);
        return sizes;
    }

    QString key() const override { return QStringLiteral("ToolkitPicture"); }

    QIconEngine* clone() const override { return new ToolkitPictureEngine(*this); }

  private:
    PictureFile& best(const QSize& size)
    {
        const int wanted = area(size);
        PictureFile* best = &files_.first();
        for (PictureFile& file : files_) {
            const int a = area(file.size), b = area(best->size);
            const int chosen = qMin(a, b) >= wanted ? qMin(a, b) : qMax(a, b);
            if (chosen == a && &file != best)
                best = &file;
        }
        return *best;
    }

    static QSize fitted(QSize picture, const QSize& room)
    {
        if (picture.width() > room.width() || picture.height() > room.height())
            picture.scale(room, Qt::KeepAspectRatio);
        return picture;
    }

    QList<PictureFile> files_;      // smallest first
    QHash<quint64, QPixmap> drawn_; // file, size shown and mode -> picture
};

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

QIcon toolkitIcon(const QString& name)
{
    QList<PictureFile> files;
    for (const int side : {16, 24, 32}) {
        const QString path = ToolkitPictures + name + QStringLiteral("-%1.png").arg(side);
        const QSize size = pngSize(path);
        if (size.isValid())
            files.append({path, size, {}});
    }
    return files.isEmpty() ? QIcon() : QIcon(new ToolkitPictureEngine(std::move(files)));
}

QIcon buttonIcon(const QStyle* look, QStyle::StandardPixmap which, const QString& name)
{
    if (desktopThemeSet())
        return look->standardIcon(which);
    const QIcon picture = toolkitIcon(name);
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

} // namespace app
