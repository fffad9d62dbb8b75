// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DeviceLink.h"

#include "link/DeviceControl.h"
#include "link/LinkAddress.h"
#include "link/OptionExchange.h"
#include "link/OptionScrambler.h"
#include "link/commpro.h"
#include "profile/OptionValueRule.h"

#include <chrono>
#include <thread>

// The rule that refuses values before any link opens must judge by the
// limits this link works with.
static_assert(MaxOptionMessageBytes == COMMPRO_MAX_PAYLOAD);
static_assert(MaxScrambledOptionText == MaxScrambledLength);

namespace cli
{

// Returns null when no link could be opened; otherwise the returned object owns the handle. Serial
// links use the target's port name rather than the address's own path.
std::unique_ptr<DeviceLink> DeviceLink::open(const LinkTarget& target)
{
    const LinkAddress address =
        target.address.serial()
            ? LinkAddress{SerialLinkAddress{target.serialPortName, target.deviceNumber,
                                            target.address.baud}}
            : LinkAddress{TcpLinkAddress{target.address.host, target.address.port}};
    const std::int32_t handle = OpenLink(address);
    if (handle == 0)
        return nullptr;
    return std::unique_ptr<DeviceLink>(new DeviceLink(handle));
}

// Leaving a scope early therefore still re-enables a disabled device. After an explicit close()
// this does nothing.
DeviceLink::~DeviceLink()
{
    close();
}

bool OptionReading::holds(const QByteArray& wanted) const
{
    return DeviceHolds(outcome == Outcome::Value ? std::optional<QByteArray>(value) : std::nullopt,
                       status, wanted);
}

// Keeps a device that reports the option as absent apart from any other failed read. The status
// word is examined after the call because the call fills it in.
OptionReading DeviceLink::read(const QString& key)
{
    const std::optional<QByteArray> value = ReadOptionValue(handle_, key, commandWord_);
    if (value)
        return {OptionReading::Outcome::Value, *value, commandWord_};
    if (commandWord_ == COMMPRO_STATUS_NO_SUCH_OPTION)
        return {OptionReading::Outcome::Missing, {}, commandWord_};
    return {OptionReading::Outcome::NoAnswer, {}, commandWord_};
}

void DeviceLink::disableDevice()
{
    SetDeviceEnabledOn(handle_, false, commandWord_);
    // Set without looking at the outcome, so close() sends the enable even if the disable went
    // unconfirmed.
    disabled_ = true;
}

QList<EntryOutcome> DeviceLink::writeBatch(const QStringList& options)
{
    BatchPacing pacing;
    pacing.processEvents = nullptr;
    // Sleeps on the calling thread, so the caller is blocked for the whole batch.
    pacing.pause = [](int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    };
    return writeOptionBatchOutcomes(handle_, options, pacing,
                                    LinkWords{commandWord_, scrambleHiddenKeys_});
}

void DeviceLink::restart()
{
    RestartDevice(handle_, commandWord_);
}

void DeviceLink::close() noexcept
{
    if (handle_ == 0)
        return;
    // Enabling needs the open handle, so it must come before the link is closed.
    if (disabled_)
        SetDeviceEnabledOn(handle_, true, commandWord_);
    KAVEL_CLOSE(handle_);
    // Zero marks the link as closed and makes a second call return early.
    handle_ = 0;
}

} // namespace cli
