// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Progress.h"

#include "cli/ExitStatus.h"
#include "cli/LineText.h"

namespace cli
{

namespace
{

// Counts device results into a tally and turns that tally into a live line, a closing summary and
// an exit status. record() adds one result, keeps a line of text for a device that failed or was
// unreachable, and may redraw; finish() wipes the live line, then prints the summary and the kept
// lines. One mutex covers the tally, the kept lines and the drawing. finish() belongs after the
// last record(), since it prints the counts as they stand at that moment.
constexpr qint64 RedrawEveryMs = 100;

} // namespace

void Tally::count(DeviceStatus status)
{
    ++done;
    switch (status) {
    case DeviceStatus::Ok:
        ++ok;
        break;
    case DeviceStatus::Changed:
        ++changed;
        break;
    case DeviceStatus::Failed:
        ++failed;
        break;
    case DeviceStatus::Unreachable:
        ++unreachable;
        break;
    }
}

QString progressText(const Tally& tally, int total)
{
    return QStringLiteral("%1/%2 done, %3 failed, %4 unreachable")
        .arg(tally.done)
        .arg(total)
        .arg(tally.failed)
        .arg(tally.unreachable);
}

QString summaryText(const Tally& tally, int total, qint64 elapsedMs, bool check)
{
    return QStringLiteral("%1 device%2: %3 ok, %4 %5, %6 failed, %7 unreachable (%8 s)")
        .arg(total)
        .arg(total == 1 ? QString() : QStringLiteral("s"))
        .arg(tally.ok)
        .arg(tally.changed)
        .arg(check ? QStringLiteral("would change") : QStringLiteral("changed"))
        .arg(tally.failed)
        .arg(tally.unreachable)
        .arg(QString::number(double(elapsedMs) / 1000.0, 'f', 1));
}

int applyExitStatus(const Tally& tally)
{
    // The two codes are separate bits, so a run with both kinds of trouble gives 2 | 4 = 6.
    return (tally.failed > 0 ? ExitSomeFailed : ExitOk) |
           (tally.unreachable > 0 ? ExitUnreachable : ExitOk);
}

Progress::Progress(int total, bool live, std::FILE* out) : total_(total), live_(live), out_(out)
{
    clock_.start();
}

void Progress::record(const DeviceResult& result)
{
    const std::lock_guard lock(mutex_);
    tally_.count(result.status);
    if (result.status == DeviceStatus::Failed || result.status == DeviceStatus::Unreachable)
        // Devices and names come from the user's inventory: one line each,
        // whatever they hold.
        problems_ << QStringLiteral("  %1%2: %3: %4")
                         .arg(lineSafe(result.device) +
                                  (result.serialLine
                                       ? QStringLiteral(" device %1").arg(result.deviceNumber)
                                       : QString()),
                              result.name.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" (%1)").arg(lineSafe(result.name)),
                              statusName(result.status), lineSafe(result.errorMessage));
    // The last result skips the time limit, so the line ends at 500/500 and not a little short.
    // The first one draws at once, as lastDraw_ starts at -1000: at 0 ms the difference is already
    // 1000.
    if (live_ && (clock_.elapsed() - lastDraw_ >= RedrawEveryMs || tally_.done == total_))
        redraw();
}

void Progress::redraw()
{
    // Runs with mutex_ already held by record(); locking it again here would be undefined for a
    // std::mutex.
    lastDraw_ = clock_.elapsed();
    std::fprintf(out_, "\r%s\033[K", progressText(tally_, total_).toUtf8().constData());
    std::fflush(out_);
}

void Progress::finish(bool check)
{
    const std::lock_guard lock(mutex_);
    if (live_)
        std::fputs("\r\033[K", out_);
    std::fprintf(out_, "%s\n",
                 summaryText(tally_, total_, clock_.elapsed(), check).toUtf8().constData());
    for (const QString& line : problems_)
        std::fprintf(out_, "%s\n", line.toUtf8().constData());
    std::fflush(out_);
}

Tally Progress::tally() const
{
    const std::lock_guard lock(mutex_);
    return tally_;
}

} // namespace cli
