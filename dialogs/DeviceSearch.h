/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// What "Find devices" needs from a device search, without knowing the link:
// the window hands it one that searches off the window's thread and tells
// its findings through queued signals.

#include <QMetaType>
#include <QObject>
#include <QString>
#include <cstdint>

namespace dialogs
{

struct SearchRequest {
    QString range; // targets separated by blanks or commas
    std::uint16_t port = 4370;
    std::uint16_t deviceNumber = 1;
    bool serialPorts = false;
    std::int32_t baud = 57600; // for serial ports
};

struct SearchHit {
    bool serial = false;
    QString address; // dotted IPv4, or the serial device
    std::uint16_t port = 0;
    std::int32_t baud = 0;
    std::uint16_t deviceNumber = 1;
    QString state; // "device", "no session", "no answer"
    QString os;
    QString modemType;
    QString apn;
    qint64 elapsedMs = 0;
};

class DeviceSearch : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    // Starts a search; the reason when it cannot (a range that is not one).
    virtual QString start(const SearchRequest& request) = 0;
    // Ends the search after the probes in hand; finished() follows.
    virtual void stop() = 0;
    virtual bool running() const = 0;

  signals:
    void found(const SearchHit& hit);
    void progress(quint64 done, quint64 total, quint64 devices);
    void finished(quint64 done, quint64 total, quint64 devices, bool stopped);
};

} // namespace dialogs

Q_DECLARE_METATYPE(dialogs::SearchHit)
