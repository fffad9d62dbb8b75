// The group box frame picture read ahead of the first paint: the style finds
// it in the picture cache, so drawing the window loads no image format
// plugin, and the frame looks exactly as the style draws it on its own.

#include "app/ButtonPicture.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTest>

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

QTEST_MAIN(StylePicturesTest)
#include "tst_style_pictures.moc"
