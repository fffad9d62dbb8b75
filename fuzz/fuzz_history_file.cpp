// SPDX-License-Identifier: GPL-3.0-or-later
// A device's history file as a crash, a full disk or a hand edit may have left
// it, read as "H&istory…", `quillon-cli history` and every apply read it.
// Besides not crashing,
//  - no more entries come back than the input has "{" (each one is an object);
//  - a file that is not a history is set aside whole, under the name the
//    warning gives, and nothing of it comes back as an entry;
//  - every entry read is written again as it was read (to JSON and back gives
//    the same entry);
//  - a new entry saved after it keeps the entries read, in their order, and
//    the file then reads without a warning;
//  - the reader's heap grows by no more than 64 bytes per input byte.
// The same bytes are then read as the journal an apply's program left when it
// died: no more entries than "{", the reader's heap bound, and the next save
// either folds the journal in (its entry then reads back) or sets it aside;
// no journal is left and the file reads without a warning afterwards.
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_watch.h"
#include "fuzz/scratch.h"
#include "history/HistoryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace profile;

namespace
{

// Reading the file's bytes, its path and the document's own tables.
constexpr std::int64_t FixedAllowance = 64 * 1024;
// Fewer than the default, so a long file also shows what a save drops.
constexpr int Keep = 8;

const QString Device = QStringLiteral("127.0.0.1:4370");
const QString NextId = QStringLiteral("fuzz next entry");

QString historyDirectory()
{
    return fuzz::scratchDir().filePath(QStringLiteral("history"));
}

void startEmpty()
{
    QDir(historyDirectory()).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(historyDirectory()));
}

bool sameEntry(const HistoryEntry& a, const HistoryEntry& b)
{
    if (!a.unreadable.isEmpty() || !b.unreadable.isEmpty())
        return a.unreadable == b.unreadable && a.stored == b.stored;
    return historyEntryToJson(a) == historyEntryToJson(b);
}

QStringList filesBesides(const QString& file)
{
    QStringList others;
    for (const QString& name : QDir(historyDirectory()).entryList(QDir::Files))
        if (!name.endsWith(QLatin1String(".lock")) && name != QFileInfo(file).fileName())
            others << name;
    return others;
}

HistoryEntry nextEntry()
{
    HistoryEntry entry;
    entry.id = NextId;
    entry.when = QDateTime::fromSecsSinceEpoch(1797000000, Qt::UTC);
    entry.device = Device;
    entry.user = QStringLiteral("tech");
    entry.program = QStringLiteral("quillon-cli apply");
    entry.result = HistoryResult::Changed;
    entry.values << HistoryValue{QStringLiteral("APN"),
                                 BeforeState::Value,
                                 QStringLiteral("old.apn"),
                                 QStringLiteral("new.apn"),
                                 false,
                                 true};
    return entry;
}

// A file that is not a history: reading leaves it as it is, the next save
// sets it aside whole.
void checkSetAsideWhole(const HistoryStore& store, const QString& file, const HistoryLoad& load,
                        const QByteArray& input)
{
    FUZZ_CHECK(load.entries.isEmpty());
    FUZZ_CHECK(filesBesides(file).isEmpty());
    QFile untouched(file);
    FUZZ_CHECK(untouched.open(QIODevice::ReadOnly) && untouched.readAll() == input);
    untouched.close();
    QString warning;
    FUZZ_CHECK(store.save(nextEntry(), &warning, false).isEmpty());
    const QStringList aside = filesBesides(file);
    FUZZ_CHECK(aside.size() == 1);
    FUZZ_CHECK(warning.contains(aside.first()));
    QFile kept(QDir(historyDirectory()).filePath(aside.first()));
    FUZZ_CHECK(kept.open(QIODevice::ReadOnly));
    FUZZ_CHECK(kept.readAll() == input);
}

void checkSaveKeepsWhatWasRead(const HistoryStore& store, const QList<HistoryEntry>& read)
{
    // The input may hold an entry by the new one's id, which a save replaces.
    if (std::any_of(read.cbegin(), read.cend(),
                    [](const HistoryEntry& entry) { return entry.id == NextId; }))
        return;
    QString warning;
    FUZZ_CHECK(store.save(nextEntry(), &warning, false).isEmpty());
    FUZZ_CHECK(warning.isEmpty());
    QList<HistoryEntry> expected = read;
    expected << nextEntry();
    if (expected.size() > Keep)
        expected.remove(0, expected.size() - Keep);

    const HistoryLoad again = store.load(Device);
    FUZZ_CHECK(again.warning.isEmpty());
    FUZZ_CHECK(again.entries.size() == expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        FUZZ_CHECK(sameEntry(again.entries.at(i), expected.at(i)));
}

void checkLeftOverJournal(const HistoryStore& store, const QByteArray& input)
{
    startEmpty();
    const QString file = store.fileFor(Device);
    FUZZ_CHECK(QDir().mkpath(historyJournalFolder(file)));
    fuzz::writeFile(historyJournalFolder(file) + QStringLiteral("/fuzz"), input);

    const fuzz::HeapWatch watch;
    const HistoryLoad load = store.load(Device);
    FUZZ_CHECK(fuzz::withinHeapBound(watch, input.size(), FixedAllowance));
    FUZZ_CHECK(load.entries.size() <= input.count('{'));
    const std::optional<HistoryEntry> kept = lastJournalEntry(input);
    FUZZ_CHECK(load.entries.size() == (kept ? 1 : 0));

    if (kept && kept->id == NextId)
        return;
    FUZZ_CHECK(store.save(nextEntry(), nullptr, false).isEmpty());
    FUZZ_CHECK(pendingJournals(file).journals.isEmpty());
    const HistoryLoad again = store.load(Device);
    FUZZ_CHECK(again.warning.isEmpty());
    FUZZ_CHECK(again.entries.size() == (kept ? 2 : 1));
    if (kept)
        FUZZ_CHECK(std::any_of(again.entries.cbegin(), again.entries.cend(),
                               [&](const HistoryEntry& entry) { return sameEntry(entry, *kept); }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    startEmpty();
    const HistoryStore store(historyDirectory(), Keep);
    const QString file = store.fileFor(Device);
    fuzz::writeFile(file, input);

    const fuzz::HeapWatch watch;
    const HistoryLoad load = store.load(Device);
    FUZZ_CHECK(fuzz::withinHeapBound(watch, size, FixedAllowance));

    FUZZ_CHECK(load.entries.size() <= input.count('{'));
    FUZZ_CHECK(load.problem.isEmpty());
    for (const HistoryEntry& entry : load.entries) {
        if (!entry.unreadable.isEmpty())
            continue;
        const auto again = historyEntryFromJson(historyEntryToJson(entry));
        FUZZ_CHECK(again && sameEntry(*again, entry));
    }
    if (!load.warning.isEmpty())
        checkSetAsideWhole(store, file, load, input);
    else
        checkSaveKeepsWhatWasRead(store, load.entries);
    checkLeftOverJournal(store, input);
    return 0;
}
