/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The connection page's serial ports: the "Port:" list beside the COM port
// field, which maps the page's COM number to the device picked, and the
// status line under the serial fields. Both follow the system while the page
// is visible: an adapter plugged in or pulled out shows within a second or so.

#include "serial/SerialPortChoice.h"

#include <QObject>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;

namespace app
{

// Where the list and the status line learn about ports; the system by
// default, fakes in tests.
struct SerialPortSources {
    std::function<QList<platform::SerialPortInfo>()> ports;
    std::function<QList<platform::StableDeviceName>()> stableNames;
    profile::SerialPortProbeFunction probe;
    std::function<QMap<int, QString>()> startUpVariables;
};
SerialPortSources systemSerialPortSources();

class SerialPortPicker : public QObject
{
    Q_OBJECT

  public:
    SerialPortPicker(QComboBox* list, QLabel* status, QLineEdit* comNumber, QWidget* page);

    void setSources(SerialPortSources sources);

    // The device picked, under the name it is saved with ("" for the default
    // meaning of COMn).
    QString choice() const { return choice_; }
    void setChoice(const QString& choice);

    // The list can be used only while a serial link is chosen.
    void setSerialLinkChosen(bool chosen);

    // The name a serial link opens the page's port by: the picked device's
    // path, unless the environment the program started with names COMn;
    // otherwise the page's own name (`pageName`, "\\.\COMn"), which the
    // library maps. The environment is left as it is.
    QString portForOpen(const QString& pageName) const;
    // After an open: a failed open's reason, as the library gave it, joins the
    // status line while the port looks usable from outside.
    void noteOpen(bool opened, int error);

    void refresh();

    static constexpr int RefreshIntervalMs = 1000;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pick(int index);
    int comNumber() const;

    QWidget* page_;
    QComboBox* list_;
    QLabel* status_;
    QLineEdit* comNumber_;
    SerialPortSources sources_;
    QTimer timer_;
    QString choice_;
    bool serialChosen_ = false;
    profile::SerialPortListing shown_;
    QString failedDevice_;
    int failedError_ = 0;
};

} // namespace app
