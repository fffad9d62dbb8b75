#include "app/BatchProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

BatchProgressStrip::BatchProgressStrip(QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), label_(new QLabel(this))
{
    setObjectName(QStringLiteral("BatchProgress"));
    bar_->setObjectName(QStringLiteral("BatchProgressBar"));
    label_->setObjectName(QStringLiteral("BatchProgressLabel"));
    // The label says it all; a percentage would only repeat it.
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(160);
    label_->setTextFormat(Qt::PlainText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->addWidget(bar_);
    layout->addWidget(label_, 1);
    hide();
}

QString BatchProgressStrip::entryText(int position, int total, const QString& key)
{
    return tr("Writing %1 of %2: %3").arg(position).arg(total).arg(key);
}

QString BatchProgressStrip::readingText(int position, int total, const QString& key)
{
    return tr("Reading %1 of %2: %3").arg(position).arg(total).arg(key);
}

void BatchProgressStrip::showEntry(int position, int total, const QString& key)
{
    showStep(position, total, entryText(position, total, key));
}

void BatchProgressStrip::showReading(int position, int total, const QString& key)
{
    showStep(position, total, readingText(position, total, key));
}

void BatchProgressStrip::showStep(int position, int total, const QString& text)
{
    bar_->setRange(0, total);
    bar_->setValue(position);
    label_->setText(text);
    if (isHidden()) {
        // The layout settles at the next round of events, which the batch
        // runs between entries.
        show();
        return;
    }
    // The write that follows blocks the thread; paint now so the strip names
    // the entry that is on its way rather than the one before.
    repaint();
}

void BatchProgressStrip::finish()
{
    hide();
    label_->clear();
    bar_->reset();
}
