/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The one owner of a link to a device: open it by its address, read one key
// or many, disable the device, write a batch with compare-first, restart,
// close (enabling the device again first when this link disabled it). The
// link closes when its owner goes, on every path, and its handle reads 0
// afterwards.
//
// A link keeps its handle, the status word of its calls and the "~OS" choice
// in words of its own, so that many links can be worked at once. The window,
// which has one link at a time, binds a link to the program-wide words of
// PunParam instead (see LinkSession), so that its flow goes on reading and
// setting DeviceHandle, CommandWord and ScrambleHiddenKeys.

#include "link/DeviceControl.h"
#include "link/LinkAddress.h"
#include "link/OptionReadBack.h"
#include "link/OptionReading.h"
#include "link/OptionWire.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace quillon::link
{

// What a caller has already read on a link before its batch, so the batch
// need not ask again: the "~OS" probe's answer (whether hidden values go
// scrambled; nothing when it was not made or got no answer) and readings by
// key. A key the device did not answer for is read again by the batch.
struct ReadBeforeBatch {
    std::optional<bool> scrambleHiddenKeys;
    QHash<QString, OptionReading> readings;
};

class DeviceLink
{
  public:
    // Where a link's state lives: its handle, its command word and whether
    // hidden values go scrambled.
    struct LinkState {
        std::int32_t& handle;
        std::uint16_t& command;
        bool& scrambleHiddenKeys;
    };
    enum class Ownership {
        Owns,   // closes the link when it goes
        Borrows // works a link that someone else closes
    };

    // Opens a link with a state of its own; nothing when the device cannot be
    // reached (bounded by the library's connect and session time-outs).
    static std::unique_ptr<DeviceLink> open(const LinkAddress& address);
    // Works the link `state.handle` in the state given.
    DeviceLink(LinkState state, Ownership ownership);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    std::int32_t handle() const { return handle_; }
    // The status the link's last call left in its command word.
    std::uint16_t status() const { return command_; }
    // What the last "~OS" probe found (whether hidden values go scrambled);
    // nothing before any probe or when the last got no answer.
    std::optional<bool> probedScrambling() const { return probed_; }

    // One key's value; the status is also left in the command word.
    OptionReading read(const QString& key);
    // Every key in turn. Once the link is lost the remaining keys are not
    // asked for: they carry the lost link's status.
    OptionReadBack readMany(const QStringList& keys, const ReadBackPacing& pacing = {});

    // Whether the device wants the values of hidden keys scrambled, by its
    // "~OS" option (missing, empty or "NONE": scrambled), also left in the
    // scrambling word. The read is tried twice; nothing when neither got an
    // answer.
    std::optional<bool> probeScrambling();

    // Disables the device for the rest of the link; closing enables it again.
    void disable();

    // Writes an option list as one paced batch and tells what became of each
    // entry, in list order. Starts with the "~OS" probe unless `known` holds
    // its answer; without an answer, hidden options are not sent (they count
    // as on the device only when it already holds them) and the scrambling
    // word is cleared. Each entry is compared first (with its reading from
    // `known` when that one answered, else read now) and sent only when the
    // device holds something else; an entry that did not get onto the device
    // gets one retry, read and compared afresh. A stop request ends the batch
    // after the entry in hand (without its retry).
    // Throws OptionTooLongError, ending the batch, for an over-long hidden option.
    QList<EntryOutcome> writeBatch(const QStringList& options, const BatchPacing& pacing,
                                   const ReadBeforeBatch* known = nullptr);

    // Puts one option "Key=Value" on the device, compared first: nothing is
    // sent when the device holds the value already. A hidden option ("~...")
    // goes scrambled when `scramble` is set.
    // Throws OptionTooLongError when its scrambled form would be too long.
    EntryOutcome writeOne(const QString& option, bool scramble);

    // Asks the device to restart (1004); it does so once the session ends.
    // Tells whether the device acknowledged the request.
    ControlAnswer restart();

    // Enables the device again if this link disabled it, then closes the link
    // and clears the handle. Runs once; later calls do nothing.
    void close() noexcept;
    // How the device took the enable of close(); nothing when this link
    // never disabled it (or has not closed yet).
    std::optional<ControlAnswer> enableAnswer() const { return enableAnswer_; }

  private:
    explicit DeviceLink(std::int32_t handle);
    EntryOutcome put(const QString& option, std::optional<bool> scramble, const BatchPacing& pacing,
                     const OptionReading* known);

    // The words of a link opened by open().
    std::int32_t ownHandle_ = 0;
    std::uint16_t ownCommand_ = 0;
    bool ownScramble_ = false;

    std::int32_t& handle_;
    std::uint16_t& command_;
    bool& scrambleHiddenKeys_;
    const Ownership ownership_;
    std::optional<bool> probed_;
    bool disabled_ = false;
    bool closed_ = false;
    std::optional<ControlAnswer> enableAnswer_;
};

// How many outcomes of a batch mean the entry is on the device.
int countOnDevice(const QList<EntryOutcome>& outcomes);

} // namespace quillon::link
