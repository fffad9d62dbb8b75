/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The device's control commands. Their answers change nothing the flow does:
// the window examines no status of them; quillon-cli reports what the device
// answered (controlAnswerOf, EnableDeviceAgain). Each leaves its status in
// `word`, the link's status word (the window's is CommandWord).

#include <cstdint>

namespace quillon::link
{

// Disabling (1003) keeps the user off the device while it is configured;
// enabling sends 1002 twice, then 1014 so the device refreshes its data.
void SetDeviceEnabledOn(std::int32_t handle, bool enable, std::uint16_t& word);

// Asks the device to restart (1004); it does so once the session ends.
// Always reports success.
bool RestartDevice(std::int32_t handle, std::uint16_t& word);

// What a control command's status word says of the device. The window
// examines none of them; a report that says a device restarted, or is
// enabled again, must.
enum class ControlAnswer {
    Done,     // the device acknowledged the command
    Refused,  // it answered with another status
    NoAnswer, // a time-out or a lost link: nothing is known
};
ControlAnswer controlAnswerOf(std::uint16_t status);

// Enables the device as SetDeviceEnabledOn(handle, true, word) does (the
// same commands, the same words) and tells how the device took it: done
// when it acknowledged an enable (1002) and the refresh (1014).
ControlAnswer EnableDeviceAgain(std::int32_t handle, std::uint16_t& word);

} // namespace quillon::link
