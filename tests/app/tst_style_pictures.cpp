// SPDX-License-Identifier: GPL-3.0-or-later
// The group box frame picture read ahead of the first paint: the style finds
// it in the picture cache, so drawing the window loads no image format
// plugin, and the frame looks exactly as the style draws it on its own.
// The toolkit's button pictures, read only in the sizes drawn, look exactly
// as an icon holding every size of them.

#include "app/ButtonIcons.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTest>

using namespace app;

namespace
{

bool anyImagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/imageformats/");
}

QImage drawnGroupBox()
{
    QGroupBox box(QStringLiteral("Modem"));
    box.resize(200, 120);
    return box.grab().toImage();
}

} // namespace

class StylePicturesTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void groupBoxFrameNeedsNoImagePlugin();
    void toolkitPictureDrawsAsEverySizeRead_data();
    void toolkitPictureDrawsAsEverySizeRead();
    void unknownToolkitPictureIsNull();
};

void StylePicturesTest::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(!anyImagePluginLoaded());
}

void StylePicturesTest::groupBoxFrameNeedsNoImagePlugin()
{
    preloadGroupBoxFrame();
    const QImage preloaded = drawnGroupBox();
    QVERIFY2(!anyImagePluginLoaded(), "the style read its group box picture itself");

    // The style's own read of the picture draws the same frame.
    QPixmapCache::clear();
    const QImage ownRead = drawnGroupBox();
    QCOMPARE(preloaded, ownRead);
}

void StylePicturesTest::toolkitPictureDrawsAsEverySizeRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    for (const QString& name :
         {QStringLiteral("standardbutton-apply"), QStringLiteral("refresh")}) {
        for (const int side : {8, 16, 20, 24, 30, 32, 48}) {
            for (const qreal ratio : {1.0, 2.0}) {
                const QByteArray row =
                    QStringLiteral("%1 %2px x%3").arg(name).arg(side).arg(ratio).toUtf8();
                QTest::newRow(row.constData()) << name << side << ratio;
            }
        }
    }
}

void StylePicturesTest::toolkitPictureDrawsAsEverySizeRead()
{
    QFETCH(QString, name);
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    // Read in the order a window asks: one size first, the others later.
    const QIcon lazy = toolkitIcon(name);
    QIcon everySize;
    for (const int fileSide : {16, 24, 32})
        everySize.addFile(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                              .arg(name)
                              .arg(fileSide));
    QVERIFY(!lazy.isNull());
    QVERIFY(!everySize.isNull());

    const QSize size(side, side);
    QCOMPARE(lazy.actualSize(size), everySize.actualSize(size));
    for (const QIcon::Mode mode :
         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        const QPixmap drawn = lazy.pixmap(size, ratio, mode);
        const QPixmap expected = everySize.pixmap(size, ratio, mode);
        QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(drawn.toImage(), expected.toImage());
    }

    // Painted onto a surface of that pixel ratio, as a button does.
    const auto painted = [&](const QIcon& icon) {
        QImage surface(QSize(64, 64) * ratio, QImage::Format_ARGB32_Premultiplied);
        surface.setDevicePixelRatio(ratio);
        surface.fill(Qt::transparent);
        QPainter painter(&surface);
        icon.paint(&painter, QRect(QPoint(2, 2), size), Qt::AlignCenter, QIcon::Disabled);
        return surface;
    };
    QCOMPARE(painted(lazy), painted(everySize));
}

void StylePicturesTest::unknownToolkitPictureIsNull()
{
    QVERIFY(toolkitIcon(QStringLiteral("no-such-picture")).isNull());
}

QTEST_MAIN(StylePicturesTest)
#include "tst_style_pictures.moc"
