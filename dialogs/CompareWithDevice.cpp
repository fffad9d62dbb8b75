// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CompareWithDevice.h"

#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace profile;

namespace dialogs
{

namespace
{

// Shows device values beside page values and turns the user's choice into a dialog result. The
// constructor builds all widgets from a CompareDialogContent and keeps only the suggested path, so
// later changes to the content don't reach the dialog. The caller sets saveDeviceValues between
// construction and run(), because saving does nothing while it is empty. Taking the values ends
// the dialog, while saving leaves it open. run() goes through one replaceable runner shared by the
// whole program.
CompareWithDeviceDialog::Runner& currentRunner()
{
    // Created empty on first use. The reference lets setRunner() assign the same object that run()
    // reads.
    static CompareWithDeviceDialog::Runner runner;
    return runner;
}

// The state column in the user's language; the words themselves are the
// command line's, which scripts read.
QString shownState(CompareState state)
{
    switch (state) {
    case CompareState::Same:
        return QCoreApplication::translate("CompareWithDevice", "same");
    case CompareState::Differs:
        return QCoreApplication::translate("CompareWithDevice", "differs");
    case CompareState::NotOnDevice:
        return QCoreApplication::translate("CompareWithDevice", "not on device");
    case CompareState::Unreadable:
        return QCoreApplication::translate("CompareWithDevice", "unreadable");
    }
    return compareStateWord(state);
}

// A value cell: the secret's mark in the user's language, values as they are.
QString shownValue(const QString& value)
{
    return value == HiddenValueText ? QCoreApplication::translate("CompareWithDevice", "(hidden)")
                                    : value;
}

QString keptText(const QList<KeptField>& kept)
{
    QStringList named;
    for (const KeptField& field : kept)
        named << QStringLiteral("%1 (%2)").arg(field.key, keptReasonText(field.reason));
    return QCoreApplication::translate("CompareWithDevice",
                                       "\"Use device values\" leaves these fields as they are: %1.")
        .arg(named.join(QStringLiteral(", ")));
}

QLabel* noteLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // By default a label guesses the format, and a text that looks like markup would be rendered
    // as such.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString askForFile(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("CompareWithDevice", "Save device values"),
        suggestedPath,
        QCoreApplication::translate("CompareWithDevice", "Profiles (*.ini);;All files (*)"));
}

} // namespace

CompareWithDeviceDialog::CompareWithDeviceDialog(const CompareDialogContent& content,
                                                 QWidget* parent)
    : QDialog(parent), chooseSaveFile(askForFile), suggestedFile_(content.suggestedFile)
{
    setObjectName(QStringLiteral("CompareWithDevice"));
    setWindowTitle(QCoreApplication::translate("CompareWithDevice", "Compare with device"));
    auto* layout = new QVBoxLayout(this);

    if (content.linkLost)
        layout->addWidget(noteLabel(QStringLiteral("LostLinkLabel"),
                                    lostLinkText(content.answered, content.reads), this));

    auto* table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("CompareTable"));
    table->setAccessibleName(
        QCoreApplication::translate("CompareWithDevice", "Compare with device"));
    fillTable(table, content);
    layout->addWidget(table, 1);

    if (!content.kept.isEmpty())
        layout->addWidget(
            noteLabel(QStringLiteral("KeptFieldsLabel"), keptText(content.kept), this));

    // Says where the values went, so the technician can find the file again.
    savedLabel_ = noteLabel(QStringLiteral("SavedToLabel"), QString(), this);
    savedLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    savedLabel_->hide();
    layout->addWidget(savedLabel_);

    auto* buttons = new QDialogButtonBox(this);
    auto* use =
        buttons->addButton(QCoreApplication::translate("CompareWithDevice", "Use device values"),
                           QDialogButtonBox::AcceptRole);
    use->setObjectName(QStringLiteral("UseDeviceValuesButton"));
    auto* save =
        buttons->addButton(QCoreApplication::translate("CompareWithDevice", "Save device values…"),
                           QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("SaveDeviceValuesButton"));
    auto* close = buttons->addButton(QCoreApplication::translate("CompareWithDevice", "Close"),
                                     QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    // With nothing read there is nothing to take or keep.
    use->setEnabled(content.anyValueRead);
    save->setEnabled(content.anyValueRead);
    connect(use, &QPushButton::clicked, this, [this] { done(UseDeviceValues); });
    connect(save, &QPushButton::clicked, this, &CompareWithDeviceDialog::saveClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    resize(620, 520);
}

QString CompareWithDeviceDialog::lostLinkText(int answered, int reads)
{
    return QCoreApplication::translate(
               "CompareWithDevice",
               "The link was lost after %1 of %2 reads; the options not read say "
               "\"unreadable\".")
        .arg(answered)
        .arg(reads);
}

void CompareWithDeviceDialog::fillTable(QTableWidget* table, const CompareDialogContent& content)
{
    const QList<CompareRow>& rows = content.rows;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels(
        {QCoreApplication::translate("CompareWithDevice", "Option"),
         QCoreApplication::translate("CompareWithDevice", "On device"),
         QCoreApplication::translate("CompareWithDevice", "On this page"),
         QCoreApplication::translate("CompareWithDevice", "State")});
    table->setRowCount(static_cast<int>(rows.size()));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // Seventeen rows fit without scrolling at the dialog's size.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setFocusPolicy(Qt::NoFocus);
    for (int r = 0; r < rows.size(); ++r) {
        const CompareRow& row = rows[r];
        const QStringList cells = {row.key, shownValue(row.onDevice), shownValue(row.onPage),
                                   shownState(row.state)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (row.state == CompareState::Differs) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table->setItem(r, c, item);
        }
        if (row.state == CompareState::Unreadable)
            table->item(r, 3)->setToolTip(
                content.statusText
                    ? QCoreApplication::translate("CompareWithDevice", "status %1: %2")
                          .arg(row.status)
                          .arg(content.statusText(row.status))
                    : QCoreApplication::translate("CompareWithDevice", "status %1")
                          .arg(row.status));
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
}

void CompareWithDeviceDialog::saveClicked()
{
    // The save dialog's own question covers an existing file; an error here
    // must not end the dialog, so it is reported and the user may try again.
    const QString path = chooseSaveFile ? chooseSaveFile(this, suggestedFile_) : QString();
    if (path.isEmpty() || !saveDeviceValues)
        return;
    try {
        saveDeviceValues(path);
    } catch (const platform::AppError& error) {
        platform::showError(error.text());
        return;
    }
    savedPath_ = path;
    const QString text = QCoreApplication::translate("CompareWithDevice", "Saved to %1")
                             .arg(QDir::toNativeSeparators(path));
    savedLabel_->setText(text);
    savedLabel_->setAccessibleName(text);
    savedLabel_->show();
}

int CompareWithDeviceDialog::run(CompareWithDeviceDialog& dialog)
{
    if (const Runner& runner = currentRunner())
        return runner(dialog);
    return dialog.exec();
}

// The runner stays in force for every later dialog until it is set again.
void CompareWithDeviceDialog::setRunner(Runner runner)
{
    currentRunner() = std::move(runner);
}

} // namespace dialogs
