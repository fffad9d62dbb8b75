// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FindDevices.h"

#include "profile/ModemKeys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dialogs
{

namespace
{

// A control that shows text is named by that text.
template <typename Widget> Widget* named(Widget* widget, const QString& objectName)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(QString(widget->text()).remove(QLatin1Char('&')));
    return widget;
}

QLineEdit* edit(const QString& objectName, const QString& text, QLabel* label)
{
    auto* field = new QLineEdit(text);
    field->setObjectName(objectName);
    // An edit shows the user's text; it is named by its label.
    field->setAccessibleName(QString(label->text()).remove(QLatin1Char('&')));
    label->setBuddy(field);
    return field;
}

// Blanks at the ends are allowed: " 80 " gives 80. Empty text, "-1", "70000" and anything below
// `low` give nothing.
std::optional<std::uint16_t> number(const QString& text, unsigned low)
{
    bool ok = false;
    // Parsed wider than 16 bits so that 65536 is refused by the range check instead of wrapping to
    // 0.
    const unsigned value = text.trimmed().toUInt(&ok);
    if (!ok || value < low || value > 65535)
        return std::nullopt;
    return std::uint16_t(value);
}

// The search's state words ("device", "no session", "no answer") in the
// user's language; the words themselves are what discover's reports carry.
QString shownState(const QString& state)
{
    if (state == QLatin1String("device"))
        //: A search hit that answered as a device
        return QCoreApplication::translate("FindDevices", "device");
    if (state == QLatin1String("no session"))
        //: A search hit that answered but opened no session
        return QCoreApplication::translate("FindDevices", "no session");
    if (state == QLatin1String("no answer"))
        return QCoreApplication::translate("FindDevices", "no answer");
    return state;
}

QString portColumn(const SearchHit& hit)
{
    return hit.serial ? QCoreApplication::translate("FindDevices", "%1 baud").arg(hit.baud)
                      : QString::number(hit.port);
}

} // namespace

FindDevices::FindDevices(DeviceSearch& search, const SearchRequest& initial, QWidget* parent)
    : QDialog(parent), search_(search)
{
    setObjectName(QStringLiteral("FindDevices"));
    setWindowTitle(QCoreApplication::translate("FindDevices", "Find devices"));

    auto* rangeLabel = named(new QLabel(QCoreApplication::translate("FindDevices", "&Range")),
                             QStringLiteral("LabRange"));
    auto* portLabel = named(new QLabel(QCoreApplication::translate("FindDevices", "&Port")),
                            QStringLiteral("LabPort"));
    auto* numberLabel =
        named(new QLabel(QCoreApplication::translate("FindDevices", "&Device number")),
              QStringLiteral("LabDeviceNumber"));
    range_ = edit(QStringLiteral("RangeEdit"), initial.range, rangeLabel);
    range_->setPlaceholderText(
        QCoreApplication::translate("FindDevices", "e.g. 192.168.1.0/24 or 10.20.0.10-10.20.0.60"));
    range_->setAccessibleDescription(QCoreApplication::translate(
        "FindDevices", "IPv4 addresses, CIDR ranges (10.20.0.0/24) or ranges "
                       "(10.20.0.10-10.20.0.60), separated by blanks"));
    port_ = edit(QStringLiteral("PortEdit"), QString::number(initial.port), portLabel);
    deviceNumber_ = edit(QStringLiteral("DeviceNumberEdit"), QString::number(initial.deviceNumber),
                         numberLabel);
    serial_ = named(new QCheckBox(QCoreApplication::translate("FindDevices", "S&erial ports")),
                    QStringLiteral("SerialBox"));
    serial_->setChecked(initial.serialPorts);

    searchButton_ = named(new QPushButton(QCoreApplication::translate("FindDevices", "&Search")),
                          QStringLiteral("SearchButton"));
    stopButton_ = named(new QPushButton(QCoreApplication::translate("FindDevices", "S&top")),
                        QStringLiteral("StopButton"));
    useButton_ = named(new QPushButton(QCoreApplication::translate("FindDevices", "&Use")),
                       QStringLiteral("UseButton"));
    closeButton_ = named(new QPushButton(QCoreApplication::translate("FindDevices", "&Close")),
                         QStringLiteral("CloseButton"));
    progress_ = named(new QLabel(QString()), QStringLiteral("ProgressLabel"));

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("FoundList"));
    list_->setAccessibleName(QCoreApplication::translate("FindDevices", "Found devices"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QCoreApplication::translate("FindDevices", "Address"),
                            QCoreApplication::translate("FindDevices", "Port"),
                            QCoreApplication::translate("FindDevices", "State"),
                            QCoreApplication::translate("FindDevices", "OS"),
                            QCoreApplication::translate("FindDevices", "Modem"),
                            QCoreApplication::translate("FindDevices", "APN"),
                            QCoreApplication::translate("FindDevices", "Time")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* fields = new QGridLayout;
    fields->addWidget(rangeLabel, 0, 0);
    fields->addWidget(range_, 0, 1, 1, 3);
    fields->addWidget(portLabel, 1, 0);
    fields->addWidget(port_, 1, 1);
    fields->addWidget(numberLabel, 1, 2);
    fields->addWidget(deviceNumber_, 1, 3);
    fields->addWidget(serial_, 2, 1, 1, 3);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchButton_);
    searchRow->addWidget(stopButton_);
    searchRow->addWidget(progress_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(useButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(searchRow);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(640, 400);

    connect(searchButton_, &QPushButton::clicked, this, &FindDevices::searchClick);
    connect(stopButton_, &QPushButton::clicked, this, &FindDevices::stopClick);
    connect(useButton_, &QPushButton::clicked, this, &FindDevices::useClick);
    connect(closeButton_, &QPushButton::clicked, this, &FindDevices::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &FindDevices::updateButtons);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &FindDevices::useClick);
    connect(&search_, &DeviceSearch::found, this, &FindDevices::addHit);
    connect(&search_, &DeviceSearch::progress, this, &FindDevices::showProgress);
    connect(&search_, &DeviceSearch::finished, this, &FindDevices::showFinished);
    searchButton_->setDefault(true);
    updateButtons();
}

// Covers a dialog destroyed without being closed. After useClick() or reject() this is a further
// stop(), so an implementation must accept one when no search is running.
FindDevices::~FindDevices()
{
    search_.stop();
}

// The Close button, Escape and the window's own close button all come through here, so each of
// them also ends the search.
void FindDevices::reject()
{
    search_.stop();
    QDialog::reject();
}

void FindDevices::searchClick()
{
    const auto port = number(port_->text(), 1);
    if (!port) {
        setProgressText(QCoreApplication::translate("FindDevices",
                                                    "The port must be a number from 1 to 65535."));
        port_->setFocus();
        return;
    }
    const auto deviceNumber = number(deviceNumber_->text(), 0);
    if (!deviceNumber) {
        setProgressText(QCoreApplication::translate(
            "FindDevices", "The device number must be a number from 0 to 65535."));
        deviceNumber_->setFocus();
        return;
    }
    list_->clear();
    hits_.clear();
    const QString refusal =
        search_.start(SearchRequest{range_->text(), *port, *deviceNumber, serial_->isChecked()});
    if (!refusal.isEmpty()) {
        setProgressText(refusal);
        range_->setFocus();
        return;
    }
    setProgressText(QCoreApplication::translate("FindDevices", "Searching…"));
    updateButtons();
}

void FindDevices::stopClick()
{
    search_.stop();
    setProgressText(QCoreApplication::translate("FindDevices", "Stopping…"));
    stopButton_->setEnabled(false);
}

void FindDevices::useClick()
{
    auto* item = list_->currentItem();
    // A double click arrives here as well as the button, so the current row is checked again.
    if (!item)
        return;
    // Row n of the list is hits_[n]. Sorting the list or removing a single row would break this.
    const SearchHit& hit = hits_.at(list_->indexOfTopLevelItem(item));
    // Stored before the signal, so that a slot calling chosen() already gets this device.
    chosen_ = hit;
    emit deviceChosen(hit);
    // accept() doesn't pass through reject(), so the search has to be stopped here too.
    search_.stop();
    accept();
}

void FindDevices::addHit(const SearchHit& hit)
{
    hits_ << hit;
    // The modem type as the page names it; a number the page has no item
    // for stays as the device said it.
    const QString modem =
        profile::modemListItem(QStringLiteral("~MODEM"), hit.modemType).value_or(hit.modemType);
    auto* item = new QTreeWidgetItem(
        QStringList{hit.address, portColumn(hit), shownState(hit.state), hit.os, modem, hit.apn,
                    QCoreApplication::translate("FindDevices", "%1 ms").arg(hit.elapsedMs)});
    list_->addTopLevelItem(item);
    if (list_->topLevelItemCount() == 1 && hit.state == QLatin1String("device"))
        list_->setCurrentItem(item);
    updateButtons();
}

void FindDevices::showProgress(quint64 done, quint64 total, quint64 devices)
{
    setProgressText(QCoreApplication::translate("FindDevices", "Searching: %1 of %2, %3 found")
                        .arg(done)
                        .arg(total)
                        .arg(devices));
}

void FindDevices::showFinished(quint64 done, quint64 total, quint64 devices, bool stopped)
{
    setProgressText(
        stopped ? QCoreApplication::translate("FindDevices", "Stopped: %1 of %2 searched, %3 found")
                      .arg(done)
                      .arg(total)
                      .arg(devices)
                : QCoreApplication::translate("FindDevices", "Done: %1 searched, %2 found")
                      .arg(total)
                      .arg(devices));
    updateButtons();
}

void FindDevices::setProgressText(const QString& text)
{
    progress_->setText(text);
    // named() copied the text just once, so the accessible name must follow each change.
    progress_->setAccessibleName(text);
}

// Asks the search for its state each time instead of keeping a flag. The inputs are locked while
// it runs, so they keep showing what is being searched.
void FindDevices::updateButtons()
{
    const bool running = search_.running();
    searchButton_->setEnabled(!running);
    stopButton_->setEnabled(running);
    range_->setEnabled(!running);
    port_->setEnabled(!running);
    deviceNumber_->setEnabled(!running);
    serial_->setEnabled(!running);
    useButton_->setEnabled(list_->currentItem() != nullptr);
}

} // namespace dialogs
