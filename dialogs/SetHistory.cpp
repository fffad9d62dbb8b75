// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SetHistory.h"

#include "platform/Secrets.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace profile;

namespace dialogs
{

namespace
{

// Shows one device's recorded changes in two linked tables and lets the user pick an entry whose
// old values should return to the page. The constructor fills the upper table from its copy of the
// entries. Each change of the current row then runs showEntry, which rebuilds the lower table.
// Pressing the put-back button stores the row in chosen_ and accepts; the values themselves come
// from historyBeforeValues, which is separate from the dialog. Row numbers double as indexes into
// entries_, so both must keep the same order.
SetHistoryDialog::Runner& currentRunner()
{
    // Built on first call and returned by reference, so what setRunner assigns is what run later
    // reads.
    static SetHistoryDialog::Runner runner;
    return runner;
}

// The result column in the user's language; historyResultName() is what the
// history files and the command line's JSON carry.
QString shownResult(HistoryResult result)
{
    switch (result) {
    case HistoryResult::Unknown:
        //: A Set whose end is not known (the program was cut off)
        return QCoreApplication::translate("SetHistory", "unknown");
    case HistoryResult::Changed:
        //: A Set that changed the device's values
        return QCoreApplication::translate("SetHistory", "changed");
    case HistoryResult::Failed:
        return QCoreApplication::translate("SetHistory", "failed");
    case HistoryResult::Ok:
        return QCoreApplication::translate("SetHistory", "ok");
    }
    return historyResultName(result);
}

QString hiddenText()
{
    return QCoreApplication::translate("SetHistory", "(hidden)");
}

QString before(const HistoryValue& value)
{
    if (value.secret)
        return hiddenText();
    switch (value.beforeState) {
    case BeforeState::Value:
        return value.before;
    case BeforeState::Missing:
        return QCoreApplication::translate("SetHistory", "(not on device)");
    case BeforeState::Unread:
        break;
    }
    return QCoreApplication::translate("SetHistory", "(unknown)");
}

QString after(const HistoryValue& value)
{
    return value.secret ? hiddenText() : value.sent;
}

// A label that names the control below it, for sighted users and screen
// readers alike.
QLabel* labelFor(const QString& text, QWidget* control)
{
    // Created without a parent; the layout it is added to takes ownership.
    auto* label = new QLabel(text);
    label->setBuddy(control);
    // "&Entries:" underlines the E and makes Alt+E focus the control; the label is then announced
    // as "Entries:" and the control as "Entries".
    label->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    control->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return label;
}

QTreeWidget* table(const QStringList& headers, const QString& objectName)
{
    auto* tree = new QTreeWidget;
    tree->setObjectName(objectName);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setHeaderLabels(headers);
    tree->header()->setStretchLastSection(true);
    return tree;
}

} // namespace

DeviceValues historyBeforeValues(const HistoryEntry& entry, const QString& keyFile)
{
    const platform::SecretStore secrets(keyFile);
    DeviceValues values;
    for (const HistoryValue& value : entry.values) {
        // Comes before any decryption: a missing key has no stored text to open, yet must still be
        // reported, unlike an unread one.
        if (value.beforeState == BeforeState::Missing) {
            values << DeviceValue{value.key, DeviceStatusNoSuchOption, QString()};
            continue;
        }
        if (value.beforeState == BeforeState::Unread)
            continue;
        // Only a non-empty secret is decrypted. Plain values and empty secrets pass through
        // unchanged, so an empty old password is still returned as read, with an empty value.
        const auto clear = value.secret && !value.before.isEmpty()
                               ? secrets.tryReveal(value.before)
                               : std::optional<QString>(value.before);
        // A secret that fails to open is dropped rather than returned empty, which would look like
        // a real empty value.
        if (clear)
            values << DeviceValue{value.key, DeviceStatusRead, *clear};
    }
    return values;
}

SetHistoryDialog::SetHistoryDialog(const QString& device, const QList<HistoryEntry>& entries,
                                   const QString& notice, QWidget* parent)
    : QDialog(parent), entries_(entries)
{
    setObjectName(QStringLiteral("SetHistory"));
    setWindowTitle(QCoreApplication::translate("SetHistory", "Set history"));
    setAccessibleName(QCoreApplication::translate("SetHistory", "Set history"));

    auto* layout = new QVBoxLayout(this);
    const QString heading =
        entries.isEmpty()
            ? QCoreApplication::translate("SetHistory", "No \"&Set\" has changed %1 yet.")
                  .arg(device)
            : QCoreApplication::translate("SetHistory", "Changes made to %1, newest first:")
                  .arg(device);
    auto* title = new QLabel(QString(heading).remove(QLatin1Char('&')));
    title->setObjectName(QStringLiteral("HistoryDeviceLabel"));
    title->setAccessibleName(title->text());
    layout->addWidget(title);
    if (!notice.isEmpty()) {
        auto* warning = new QLabel(notice);
        warning->setObjectName(QStringLiteral("HistoryNotice"));
        warning->setWordWrap(true);
        warning->setAccessibleName(notice);
        layout->addWidget(warning);
    }

    list_ = table({QCoreApplication::translate("SetHistory", "Time"),
                   QCoreApplication::translate("SetHistory", "Program"),
                   QCoreApplication::translate("SetHistory", "Result"),
                   QCoreApplication::translate("SetHistory", "Keys changed")},
                  QStringLiteral("HistoryEntries"));
    layout->addWidget(labelFor(QCoreApplication::translate("SetHistory", "&Entries:"), list_));
    layout->addWidget(list_, 1);
    for (const HistoryEntry& entry : entries_) {
        // A failed entry names the keys that did not reach the device, so the
        // technician knows what to look at without opening each one.
        QString result = entry.unreadable.isEmpty()
                             ? shownResult(entry.result)
                             //: An entry of the history this version cannot read, and why
                             : QCoreApplication::translate("SetHistory", "unreadable (%1)")
                                   .arg(entry.unreadable);
        if (entry.unreadable.isEmpty() && !entry.failedKeys.isEmpty())
            result += QStringLiteral(": ") + entry.failedKeys.join(QStringLiteral(", "));
        auto* item = new QTreeWidgetItem(
            list_, {entry.when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    entry.program, result, entry.changedKeys().join(QStringLiteral(", "))});
        if (!entry.failedKeys.isEmpty())
            item->setToolTip(2, QCoreApplication::translate("SetHistory", "Not on the device: ") +
                                    entry.failedKeys.join(QStringLiteral(", ")));
    }

    for (int column = 0; column < 3; ++column)
        list_->resizeColumnToContents(column);

    values_ = table({QCoreApplication::translate("SetHistory", "Key"),
                     QCoreApplication::translate("SetHistory", "Before"),
                     QCoreApplication::translate("SetHistory", "After"),
                     QCoreApplication::translate("SetHistory", "Changed")},
                    QStringLiteral("HistoryValues"));
    layout->addWidget(labelFor(QCoreApplication::translate("SetHistory", "&Values:"), values_));
    layout->addWidget(values_, 1);

    auto* buttons = new QDialogButtonBox;
    putBack_ =
        buttons->addButton(QCoreApplication::translate("SetHistory", "Put these values back"),
                           QDialogButtonBox::AcceptRole);
    putBack_->setObjectName(QStringLiteral("PutValuesBackBtn"));
    putBack_->setAccessibleName(putBack_->text());
    putBack_->setAccessibleDescription(QCoreApplication::translate(
        "SetHistory", "Fills the page with the values this change replaced; nothing is sent "
                      "until you press Set"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("HistoryCloseBtn"));
    close->setAccessibleName(close->text().remove(QLatin1Char('&')));
    layout->addWidget(buttons);

    connect(putBack_, &QPushButton::clicked, this, &SetHistoryDialog::putValuesBack);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this] { showEntry(list_->indexOfTopLevelItem(list_->currentItem())); });

    putBack_->setEnabled(false);
    if (!entries_.isEmpty())
        list_->setCurrentItem(list_->topLevelItem(0));
    resize(640, 420);
}

void SetHistoryDialog::showEntry(int row)
{
    values_->clear();
    // An entry this version cannot read holds nothing it could put back.
    putBack_->setEnabled(row >= 0 && row < entries_.size() &&
                         entries_.at(row).unreadable.isEmpty());
    if (!putBack_->isEnabled())
        return;
    for (const HistoryValue& value : entries_.at(row).values)
        new QTreeWidgetItem(values_,
                            {value.key, before(value), after(value),
                             value.changed ? QCoreApplication::translate("SetHistory", "yes")
                                           : QCoreApplication::translate("SetHistory", "no")});
    // Each column as wide as what it holds: a long key must not squeeze the
    // values out of sight.
    for (int column = 0; column < values_->columnCount(); ++column)
        values_->resizeColumnToContents(column);
}

void SetHistoryDialog::putValuesBack()
{
    // Stored before accept() so that chosenEntry() is valid once the loop returns. With no current
    // row it becomes -1 and the dialog stays open.
    chosen_ = list_->indexOfTopLevelItem(list_->currentItem());
    if (chosen_ >= 0)
        accept();
}

int SetHistoryDialog::run(SetHistoryDialog& dialog)
{
    // An empty std::function tests false, so the normal modal loop runs unless a runner was set.
    if (const Runner& runner = currentRunner())
        return runner(dialog);
    return dialog.exec();
}

void SetHistoryDialog::setRunner(Runner runner)
{
    // The runner applies to every later run() in the process, until another call replaces it.
    currentRunner() = std::move(runner);
}

} // namespace dialogs
