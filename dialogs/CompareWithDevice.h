/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// "Compare with device": the device's modem options next to what "&Set"
// would send, with the choice to take the device's values into the page or
// keep them as a profile file.

#include "profile/ModemCompareRows.h"
#include "profile/ModemFieldsFromDevice.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTableWidget;

namespace dialogs
{

struct CompareDialogContent {
    QList<profile::CompareRow> rows;
    int reads = 0;                  // keys asked for
    bool linkLost = false;          // the link went part-way
    int answered = 0;               // reads answered before it went
    QList<profile::KeptField> kept; // fields "Use device values" leaves alone
    bool anyValueRead = false;
    QString suggestedFile; // the save dialog's proposal, a full path
    // Names a read's status in an unreadable row's tooltip; empty: the number alone.
    std::function<QString(int status)> statusText;
};

class CompareWithDeviceDialog : public QDialog
{
    Q_OBJECT

  public:
    // The dialog's result when the user chose "Use device values".
    static constexpr int UseDeviceValues = QDialog::Accepted;

    CompareWithDeviceDialog(const CompareDialogContent& content, QWidget* parent = nullptr);

    // Asks where to save; an empty answer saves nothing. Replaceable so that
    // no test waits on a file dialog.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseSaveFile;
    // Writes the device's values to the chosen file; may throw the platform's
    // errors, which the dialog reports.
    std::function<void(const QString& path)> saveDeviceValues;

    // Runs the dialog modally and returns its result. Tests replace the
    // runner to look at the dialog and press its buttons without a modal loop.
    static int run(CompareWithDeviceDialog& dialog);
    using Runner = std::function<int(CompareWithDeviceDialog& dialog)>;
    static void setRunner(Runner runner); // empty restores exec()

    // Where "Save device values…" saved last; empty when it saved nothing.
    QString savedPath() const { return savedPath_; }

    // The one line above the table when the link was lost part-way.
    static QString lostLinkText(int answered, int reads);

  private:
    void saveClicked();
    void fillTable(QTableWidget* table, const CompareDialogContent& content);

    QString suggestedFile_;
    QString savedPath_;
    QLabel* savedLabel_ = nullptr;
};

} // namespace dialogs
