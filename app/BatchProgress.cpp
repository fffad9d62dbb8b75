// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BatchProgress.h"

#include "app/AccessibleNames.h"
#include "app/BatchShortfall.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

namespace app
{

BatchProgressStrip::BatchProgressStrip(QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), label_(new QLabel(this)),
      stop_(new QPushButton(QCoreApplication::translate("BatchProgress", "S&top"), this))
{
    setObjectName(QStringLiteral("BatchProgress"));
    bar_->setObjectName(QStringLiteral("BatchProgressBar"));
    label_->setObjectName(QStringLiteral("BatchProgressLabel"));
    stop_->setObjectName(QStringLiteral("BatchStop"));
    // Named by what they show, as every control; the strip itself by the
    // entry in hand (see showStep), so a screen reader follows the batch.
    stop_->setAccessibleDescription(tr("Stop writing the options"));
    stop_->setToolTip(tr("Stop writing the options"));
    bar_->setAccessibleName(tr("Progress"));
    setAccessibleDescription(tr("The option being written or read"));
    // The label says it all; a percentage would only repeat it.
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(160);
    label_->setTextFormat(Qt::PlainText);
    // Enter on the pages starts the page's default button; the strip's button
    // must never be the one that takes it.
    stop_->setAutoDefault(false);
    // The strip takes the focus when clicked, so Escape reaches it.
    setFocusPolicy(Qt::ClickFocus);
    // On the press: Alt+T presses the button at once but clicks it only a
    // moment later, by which time the batch may have sent another entry.
    connect(stop_, &QPushButton::pressed, this, &BatchProgressStrip::requestStop);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->addWidget(bar_);
    layout->addWidget(label_, 1);
    layout->addWidget(stop_);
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
    // Only a batch of writes can be stopped.
    stop_->show();
    showStep(position, total, entryText(position, total, key));
}

void BatchProgressStrip::showReading(int position, int total, const QString& key)
{
    stop_->hide();
    showStep(position, total, readingText(position, total, key));
}

void BatchProgressStrip::showStep(int position, int total, const QString& text)
{
    bar_->setRange(0, total);
    bar_->setValue(position);
    label_->setText(text);
    announceText(this, text);
    // The layout and the paint settle while the entry's calls wait on the
    // worker, as the window keeps handling events meanwhile.
    show();
}

void BatchProgressStrip::showStopped(int handled, int total)
{
    stop_->hide();
    bar_->setRange(0, total);
    bar_->setValue(handled);
    const QString text = stoppedAfterText(handled, total);
    label_->setText(text);
    announceText(this, text);
}

void BatchProgressStrip::requestStop()
{
    if (isHidden() || stop_->isHidden())
        return;
    stopRequested_ = true;
    // Taken: a second press would promise nothing more. The strip keeps the
    // focus the button had, rather than handing it to a field of the page.
    if (stop_->hasFocus())
        setFocus(Qt::OtherFocusReason);
    stop_->setEnabled(false);
}

void BatchProgressStrip::finish()
{
    // Hidden first: a focused Stop button would otherwise hand the focus on
    // to the next control once it is disabled.
    hide();
    label_->clear();
    announceText(this, QString());
    bar_->reset();
    stopRequested_ = false;
    stop_->setEnabled(true);
}

void BatchProgressStrip::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
        requestStop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BatchProgressFeed::report(int position, int total, const QString& key)
{
    const std::lock_guard lock(mutex_);
    unseen_ = Entry{position, total, key};
}

std::optional<BatchProgressFeed::Entry> BatchProgressFeed::takeNew()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(unseen_, std::nullopt);
}

} // namespace app
