// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConnectPagePorts.h"

#include "serial/SerialPortMapping.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace profile;
using namespace quillon::link;

namespace app
{

SerialPortSources systemSerialPortSources()
{
    return {[] { return platform::presentSerialPorts(); },
            [] { return platform::readStableDeviceNames(); },
            [](const QString& device) { return platform::probeSerialPort(device); },
            [] { return startUpComVariables(); }};
}

SerialPortPicker::SerialPortPicker(QComboBox* list, QLabel* status, QLineEdit* comNumber,
                                   QWidget* page)
    : QObject(page), page_(page), list_(list), status_(status), comNumber_(comNumber),
      sources_(systemSerialPortSources())
{
    timer_.setInterval(RefreshIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SerialPortPicker::refresh);
    connect(list_, &QComboBox::activated, this, &SerialPortPicker::pick);
    connect(comNumber_, &QLineEdit::textChanged, this, &SerialPortPicker::refresh);
    // Looking for ports costs a walk of the system's devices: only while the
    // page can be seen.
    page->installEventFilter(this);
}

void SerialPortPicker::setSources(SerialPortSources sources)
{
    sources_ = std::move(sources);
    refresh();
}

void SerialPortPicker::setChoice(const QString& choice)
{
    choice_ = choice;
    refresh();
}

void SerialPortPicker::setSerialLinkChosen(bool chosen)
{
    serialChosen_ = chosen;
    list_->setEnabled(serialChosen_ && shown_.choosable);
}

int SerialPortPicker::comNumber() const
{
    // Any text that is no COM number shows as COM1 in the list; the status
    // line says what is wrong with it.
    return comPortNumber(comNumber_->text()).value_or(1);
}

QString SerialPortPicker::portForOpen(const QString& pageName) const
{
    const std::optional<int> number = comPortNumber(comNumber_->text());
    if (!number || choice_.isEmpty())
        return pageName;
    const ComPortMeaning meaning = meaningOfComPort(*number, choice_, sources_.startUpVariables());
    return meaning.source == ComPortMeaning::Source::Choice ? meaning.device : pageName;
}

void SerialPortPicker::noteOpen(bool opened, int error)
{
    const std::optional<int> number = comPortNumber(comNumber_->text());
    failedError_ = opened || !number ? 0 : error;
    failedDevice_ = failedError_ == 0
                        ? QString()
                        : meaningOfComPort(*number, choice_, sources_.startUpVariables()).device;
    refresh();
}

void SerialPortPicker::pick(int index)
{
    if (index < 0 || index >= shown_.entries.size())
        return;
    choice_ = shown_.entries.at(index).choice;
    refresh();
}

void SerialPortPicker::refresh()
{
    // Out of sight nothing is looked up (the start-up restore sets several
    // fields); showing the page catches up.
    if (!page_->isVisible())
        return;
    const QMap<int, QString> variables = sources_.startUpVariables();
    const QList<platform::StableDeviceName> names = sources_.stableNames();
    const SerialPortListing listing =
        listSerialPorts(comNumber(), choice_, variables, sources_.ports(), names, sources_.probe);
    // Rebuilding the list under an open popup would pull the entries from
    // under the user's pointer; the next refresh catches up.
    if (listing != shown_ && !list_->view()->isVisible()) {
        shown_ = listing;
        list_->clear();
        for (const SerialPortEntry& entry : listing.entries)
            list_->addItem(entry.text, entry.choice);
        list_->setCurrentIndex(listing.selected);
        list_->setEnabled(serialChosen_ && listing.choosable);
        list_->setToolTip(listing.choosable
                              ? QString()
                              : QCoreApplication::translate(
                                    "ConnectPage", "The environment the program started with "
                                                   "names this port; it wins over a choice here."));
    }

    const std::optional<int> number = comPortNumber(comNumber_->text());
    const bool sameDevice =
        number && meaningOfComPort(*number, choice_, variables).device == failedDevice_;
    // The line has no accessible name of its own: the toolkit names it by its
    // text and tells assistive technology of each change, so a screen reader
    // reads what the line says, not what it is for.
    status_->setText(serialPortStatus(comNumber_->text(), choice_, variables, names, sources_.probe,
                                      sameDevice ? failedError_ : 0));
}

bool SerialPortPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (list_->sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
            // The list's width follows its minimum contents length, not its
            // entries. Setting that rule builds the list's popup, which the
            // start-up need not pay for while the page is out of sight. The
            // smallest size the list worked out under the default rule while
            // hidden is forgotten only on a style change; a new rule alone
            // keeps it.
            list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(list_, &styleChange);
        }
        refresh();
        timer_.start();
    } else if (event->type() == QEvent::Hide) {
        timer_.stop();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
