#include "cli/DeviceLink.h"

#include "link/DeviceControl.h"
#include "link/OptionExchange.h"
#include "link/commpro.h"

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace cli
{

std::unique_ptr<DeviceLink> DeviceLink::open(const LinkTarget& target)
{
    std::int32_t handle = 0;
    if (target.address.kind == DeviceAddress::Kind::Tcp) {
        const QByteArray host = target.address.host.toUtf8();
        handle = KAVEL_INIT(COMMPRO_MODULE_TCP, host.constData(), target.address.port, 0, 0, 0);
    } else {
        const QByteArray port = target.serialPortName.toUtf8();
        handle = KAVEL_INIT(COMMPRO_MODULE_SERIAL, port.constData(), target.deviceNumber,
                            target.address.baud, 0, 0);
    }
    if (handle == 0)
        return nullptr;
    return std::unique_ptr<DeviceLink>(new DeviceLink(handle));
}

DeviceLink::~DeviceLink()
{
    close();
}

OptionReading DeviceLink::read(const QString& key)
{
    const QByteArray name = key.toUtf8();
    std::array<char, 200> buffer{};
    std::memcpy(buffer.data(), name.constData(), static_cast<size_t>(name.size()));
    std::uint16_t word = COMMPRO_CMD_READ_OPTION;
    KAVEL_SENDCMD(handle_, &word, buffer.data(), 200, static_cast<std::int32_t>(name.size() + 1), 1000);
    if (word == COMMPRO_STATUS_NO_SUCH_OPTION)
        return {OptionReading::Outcome::Missing, {}};
    if (word != COMMPRO_STATUS_OK)
        return {OptionReading::Outcome::NoAnswer, {}};
    return {OptionReading::Outcome::Value, QByteArray(buffer.data() + name.size() + 1)};
}

void DeviceLink::disableDevice()
{
    SetDeviceEnabledOn(handle_, false);
    disabled_ = true;
}

int DeviceLink::writeBatch(const QStringList& options)
{
    BatchPacing pacing;
    pacing.processEvents = nullptr;
    pacing.pause = [](int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    };
    return applyOptionList(handle_, options, pacing);
}

void DeviceLink::restart()
{
    RestartDevice(handle_);
}

void DeviceLink::close() noexcept
{
    if (handle_ == 0)
        return;
    if (disabled_)
        SetDeviceEnabledOn(handle_, true);
    KAVEL_CLOSE(handle_);
    handle_ = 0;
}

} // namespace cli
