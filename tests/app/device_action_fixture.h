// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window ready for one of its device actions against a terminal on a
// loopback port: the page filled so that its checks pass, the page shown,
// and the button that starts the action.

#include "DeviceRig.h"
#include "wireless_fixture.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdint>

enum class DeviceAction { Modem, Wireless, ConnectTest };

inline QAbstractButton* prepareDeviceAction(DeviceAction action, WirelessFixture& fixture,
                                            std::uint16_t port)
{
    if (action == DeviceAction::Wireless) {
        fixture.control<QRadioButton>("TC_IPRadio")->setChecked(true);
        fixture.control<QRadioButton>("ActiveRadio")->setChecked(true);
        fixture.edit("WirelessNetEdt")->setText("Lab");
        fixture.edit("AddressIPEdt")->setText("127.0.0.1");
        fixture.edit("PortEdtWire")->setText(QString::number(port));
        return fixture.control<QAbstractButton>("SetBitB");
    }
    pointAtLoopback(fixture, port);
    fixture.list("CMBModem")->setCurrentIndex(0);
    fixture.list("CMBConnect")->setCurrentIndex(1);
    fixture.edit("APNEdit")->setText("m2m.example");
    fixture.edit("EdtRedialTimeInterval")->setText("5");
    fixture.edit("EdtRedialCount")->setText("3");
    fixture.edit("EDTNum")->setText("*99#");
    auto* pages = fixture.control<QTabWidget>("PageControl1");
    if (action == DeviceAction::ConnectTest) {
        pages->setCurrentWidget(fixture.control("TabSheet3"));
        return fixture.control<QAbstractButton>("BitBtn3");
    }
    pages->setCurrentWidget(fixture.control("TabSheet1"));
    return fixture.control<QAbstractButton>("BitBtn1");
}
