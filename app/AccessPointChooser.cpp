// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessPointChooser.h"

#include "app/TypingLimit.h"

#include "carriers/AccessPointCatalog.h"
#include "dialogs/AccessPointFill.h"
#include "dialogs/ChooseAccessPoint.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QToolButton>
#include <QtDebug>
#include <memory>

using namespace dialogs;

namespace app
{

namespace
{

QString chooseTip()
{
    return QCoreApplication::translate("ModemPage", "Choose the carrier's access point");
}

profile::AccessPointCatalog* chosenCatalog = nullptr;

profile::AccessPointCatalog& catalog()
{
    return chosenCatalog ? *chosenCatalog : profile::AccessPointCatalog::installed();
}

// The last country chosen is kept apart from options.ini, which holds only
// what the device's settings need.
platform::IniFile choiceFile(const AccessPointFields& fields)
{
    const QDir dir = QFileInfo(fields.optionsFile).absoluteDir();
    return platform::IniFile(dir.filePath(QStringLiteral("accesspoint.ini")));
}

const QString ChoiceSection = QStringLiteral("AccessPoint");
const QString LastCountryKey = QStringLiteral("LastCountry");

int effectiveLimit(const QLineEdit* edit)
{
    const int typing = typingLimit(edit);
    const int hard = edit->maxLength();
    return typing > 0 ? std::min(typing, hard) : hard;
}

// Shows and enables the button with the APN field, and only while the list
// can be used; otherwise its tooltip says what to install.
class ChooserButton : public QObject
{
  public:
    ChooserButton(AccessPointFields fields, QToolButton* button)
        : QObject(button), fields_(std::move(fields)), button_(button)
    {
        apn()->installEventFilter(this);
        QObject::connect(button, &QToolButton::clicked, this, [this] { open(); });
        follow();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::EnabledChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QLineEdit* apn() const { return fields_.apn; }

    void follow()
    {
        const bool usable = catalog().available();
        button_->setVisible(!apn()->isHidden());
        button_->setEnabled(apn()->isEnabled() && usable);
        button_->setToolTip(usable ? chooseTip() : catalog().problem());
    }

    void open()
    {
        profile::AccessPointCatalog& source = catalog();
        if (!source.load().ok) {
            follow();
            platform::showWarning(QCoreApplication::translate("ModemPage", "Choose access point"),
                                  source.problem());
            return;
        }
        ChooseAccessPointOptions options;
        const QString ownCountry = QLocale().name().section(QLatin1Char('_'), 1).toLower();
        if (!ownCountry.isEmpty())
            options.preferredCountries << ownCountry;
        const QString last = choiceFile(fields_).readString(ChoiceSection, LastCountryKey);
        if (!last.isEmpty())
            options.preferredCountries << last;
        options.limits = {effectiveLimit(fields_.apn), effectiveLimit(fields_.userName),
                          effectiveLimit(fields_.password)};

        auto* dialog =
            new ChooseAccessPoint(source.search(), source.summary(), options, apn()->window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, this, [this, dialog] { finish(*dialog); });
        dialog->open();
    }

    void finish(const ChooseAccessPoint& dialog)
    {
        switch (dialog.outcome()) {
        case ChooseAccessPoint::Outcome::Chosen:
            fillModemFields({fields_.apn, fields_.userName, fields_.password, fields_.dialNumber},
                            *dialog.chosen());
            // The carrier's login is one the user picked: it replaces a saved
            // password that could not be read.
            fields_.loginChosen();
            rememberCountry(dialog.chosenCountry());
            break;
        case ChooseAccessPoint::Outcome::NotListed:
            fields_.apn->setFocus(Qt::OtherFocusReason);
            break;
        case ChooseAccessPoint::Outcome::Cancelled:
            break;
        }
    }

    void rememberCountry(const QString& code)
    {
        // Only a convenience: a settings directory that cannot be written
        // must not stand between the user and the filled fields.
        try {
            choiceFile(fields_).writeString(ChoiceSection, LastCountryKey, code);
        } catch (const std::exception& error) {
            qWarning("last country not kept: %s", error.what());
        }
    }

    AccessPointFields fields_;
    QToolButton* button_;
};

} // namespace

void useAccessPointCatalog(profile::AccessPointCatalog* catalog)
{
    chosenCatalog = catalog;
}

void installAccessPointChooser(const AccessPointFields& fields)
{
    QLineEdit* apn = fields.apn;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    delete apn->parentWidget()->layout()->replaceWidget(apn, row);
    layout->addWidget(apn, 1);

    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("APNChooseBtn"));
    button->setText(QCoreApplication::translate("ModemPage", "Choose…"));
    // No name of its own: it is named by its text, and its tooltip (what it
    // does, or what to install) serves as its description.
    layout->addWidget(button);
    QWidget::setTabOrder(apn, button);
    new ChooserButton(fields, button);
}

} // namespace app
