// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AboutQuillon.h"

#include "platform/Language.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs
{

namespace
{

// Plain text only: the paths are the machine's, and whatever characters they
// hold must show as they are, never as markup.
QLabel* paragraph(const char* name, const QString& text, QWidget* parent)
{
    // Builds the About dialog as one column of text labels above a Close button, all in the
    // constructor. Each text passes through paragraph(), which gives it a wrapping, selectable
    // label that the constructor then adds to the layout. The folders come from the caller in
    // AboutFacts and the version from the build; the dialog itself asks only for the language in
    // use.
    auto* label = new QLabel(text, parent);
    // The object name is not translated, so a label can be found by it in any language.
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// For display only: Windows shows backslashes, other systems the path unchanged.
QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString AboutQuillon::programVersion()
{
    // QStringLiteral needs the macro to expand to a string literal, not to a bare number or a
    // variable.
    return QStringLiteral(QUILLON_VERSION);
}

AboutQuillon::AboutQuillon(const AboutFacts& facts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutQuillon"));
    setWindowTitle(QCoreApplication::translate("AboutQuillon", "About Quillon"));
    auto* layout = new QVBoxLayout(this);

    QLabel* title = paragraph(
        "AboutTitle",
        QCoreApplication::translate("AboutQuillon", "Quillon %1").arg(programVersion()), this);
    // Works on a copy, because a widget's font changes only through setFont().
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // pixelSize() is -1 for a font sized in points, so adding to it blindly would give 3. A font
    // of 13 pixels grows to 17; one sized in points becomes 18 pixels.
    titleFont.setPixelSize(titleFont.pixelSize() > 0 ? titleFont.pixelSize() + 4 : 18);
    title->setFont(titleFont);
    layout->addWidget(title);

    layout->addWidget(paragraph(
        "AboutPurpose",
        QCoreApplication::translate("AboutQuillon",
                                    "Sets the GPRS modem and authentication server options of a "
                                    "networked terminal device, one device at a time."),
        this));
    layout->addWidget(
        paragraph("AboutLicence",
                  QCoreApplication::translate(
                      "AboutQuillon",
                      "Licence: the programs quillon, quillon-cli and quillon-terminal are "
                      "free software under the GNU General Public License, version 3 or later "
                      "(GPL-3.0-or-later); the device library libcommpro is under the GNU "
                      "Lesser General Public License, version 2.1 or later "
                      "(LGPL-2.1-or-later)."),
                  this));
    // The path is put in after the translation, so the lookup key stays constant and a translation
    // may place %1 where its grammar wants it.
    layout->addWidget(paragraph(
        "AboutSettings",
        QCoreApplication::translate("AboutQuillon", "Settings (options.ini, IPconfig.ini): %1")
            .arg(shownPath(facts.settingsDirectory)),
        this));
    layout->addWidget(
        paragraph("AboutHistory",
                  QCoreApplication::translate("AboutQuillon", "History of applied changes: %1")
                      .arg(shownPath(facts.historyDirectory)),
                  this));
    // The name is read once, while the dialog is being built; the label does not follow a later
    // change.
    layout->addWidget(
        paragraph("AboutLanguage",
                  QCoreApplication::translate("AboutQuillon",
                                              "Language: %1 (QUILLON_LANGUAGE or Language= in "
                                              "options.ini chooses another)")
                      .arg(platform::languageInUse().name),
                  this));
    layout->addWidget(paragraph(
        "AboutManuals",
        QCoreApplication::translate(
            "AboutQuillon", "Manual pages: man quillon, man quillon-cli, man quillon-terminal"),
        this));
    layout->addWidget(
        paragraph("AboutRehearse",
                  QCoreApplication::translate(
                      "AboutQuillon",
                      "Rehearse without a device: run quillon-terminal --listen 127.0.0.1:4370 "
                      "--journal terminal-journal.log in a terminal, set the \"connect config\" "
                      "page to IP 127.0.0.1 and port 4370, and use Quillon as usual; the "
                      "journal lists every request it sent. man quillon-terminal tells how "
                      "the simulated device can also play faults or stand in for a serial "
                      "line."),
                  this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("AboutClose"));
    // Close has the reject role in a button box, so it emits rejected, never accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Close)->setFocus();
    // The height hint is taken last because it counts only the widgets already in the layout.
    resize(520, sizeHint().height());
}

} // namespace dialogs
