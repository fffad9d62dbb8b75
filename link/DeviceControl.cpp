// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/DeviceControl.h"

#include "link/LibraryCalls.h"
#include "link/LinkCallRunner.h"

namespace quillon::link
{

namespace
{

// Sends each control command through runLinkCall and leaves what came back in the word,
// unexamined. The library gets the address of the word, so the command is loaded anew before every
// send. The overloads without a word argument share CommandWord.
void sendControl(std::int32_t handle, std::uint16_t command, std::int32_t timeoutMs,
                 std::uint16_t& word)
{
    word = command;
    runLinkCall([&] { KAVEL_SENDCMD(handle, &word, nullptr, 0, 0, timeoutMs); });
}

} // namespace

void SetDeviceEnabledOn(std::int32_t handle, bool enable, std::uint16_t& word)
{
    if (!enable) {
        sendControl(handle, COMMPRO_CMD_DISABLE_DEVICE, 2000, word);
        return;
    }
    EnableDeviceAgain(handle, word);
}

ControlAnswer controlAnswerOf(std::uint16_t status)
{
    if (status == COMMPRO_STATUS_OK)
        return ControlAnswer::Done;
    if (status == COMMPRO_STATUS_TIMEOUT || status == COMMPRO_STATUS_LINK_LOST ||
        status == COMMPRO_STATUS_BAD_HANDLE)
        return ControlAnswer::NoAnswer;
    return ControlAnswer::Refused;
}

ControlAnswer EnableDeviceAgain(std::int32_t handle, std::uint16_t& word)
{
    sendControl(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000, word);
    const ControlAnswer first = controlAnswerOf(word);
    sendControl(handle, COMMPRO_CMD_ENABLE_DEVICE, 1000, word);
    const ControlAnswer second = controlAnswerOf(word);
    sendControl(handle, COMMPRO_CMD_REFRESH_DATA, 1000, word);
    const ControlAnswer refresh = controlAnswerOf(word);
    // The enable is sent twice so that one lost request does no harm; one
    // acknowledgement is enough.
    const ControlAnswer enable =
        first == ControlAnswer::Done || second == ControlAnswer::Done ? ControlAnswer::Done
        : first == ControlAnswer::Refused || second == ControlAnswer::Refused
            ? ControlAnswer::Refused
            : ControlAnswer::NoAnswer;
    if (enable != ControlAnswer::Done)
        return enable;
    return refresh;
}

bool RestartDevice(std::int32_t handle, std::uint16_t& word)
{
    sendControl(handle, COMMPRO_CMD_RESTART_DEVICE, 1000, word);
    return true;
}

} // namespace quillon::link
