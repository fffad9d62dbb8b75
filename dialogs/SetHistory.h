/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// "Set history": the entries the history keeps for one device, newest first
// (time, program, result, keys changed), and for the selected entry each
// key's value before and after ("(hidden)" for secrets, with whether they
// changed). "Put these values back" closes the dialog with the entry's
// before-values for the page; nothing is sent from here.

#include "history/HistoryEntry.h"
#include "profile/DeviceValue.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace dialogs
{

// The before-values of an entry as the page takes device values: a key the
// device lacked reads "no such option", a key whose value was not read (or
// a secret this user's key cannot open) is left out.
profile::DeviceValues historyBeforeValues(const profile::HistoryEntry& entry,
                                          const QString& keyFile);

class SetHistoryDialog : public QDialog
{
    Q_OBJECT

  public:
    static constexpr int PutValuesBack = QDialog::Accepted;

    // entries: newest first. notice: a line above the list (a damaged file
    // set aside, no history kept), empty for none.
    SetHistoryDialog(const QString& device, const QList<profile::HistoryEntry>& entries,
                     const QString& notice, QWidget* parent = nullptr);

    // The entry "Put these values back" took; -1 before.
    int chosenEntry() const { return chosen_; }

    // The modal loop, which a test replaces to look at the dialog and press
    // its buttons without one.
    static int run(SetHistoryDialog& dialog);
    using Runner = std::function<int(SetHistoryDialog& dialog)>;
    static void setRunner(Runner runner); // empty restores exec()

  private:
    void showEntry(int row);
    void putValuesBack();

    QList<profile::HistoryEntry> entries_;
    QTreeWidget* list_ = nullptr;
    QTreeWidget* values_ = nullptr;
    QPushButton* putBack_ = nullptr;
    int chosen_ = -1;
};

} // namespace dialogs
