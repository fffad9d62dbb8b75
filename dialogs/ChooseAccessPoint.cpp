// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ChooseAccessPoint.h"

#include "dialogs/AccessPointHitsModel.h"
#include "dialogs/PaletteColours.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace dialogs
{

namespace
{

// Runs the search again whenever the text or the check box changes, and keeps the details and the
// "Use" button in step with the tree's current row. A change goes to refill, which hands the new
// hits to the model, opens rows and picks the first hit; the change of current row then leads to
// showDetails. "Use", or activating a row, ends in useSelection, which records the choice before
// it closes the dialog. The caller reads the outcome afterwards.
QString networkCodes(const profile::Provider& provider)
{
    QStringList codes;
    // Codes are joined as text, so leading zeros stay: 262 and 01 give "262/01".
    for (const profile::NetworkCode& network : provider.networks)
        codes << QStringLiteral("%1/%2").arg(network.mcc, network.mnc);
    return codes.join(QStringLiteral(", "));
}

QString orNone(const QString& text)
{
    return text.isEmpty() ? QCoreApplication::translate("ChooseAccessPoint", "(none)") : text;
}

QLabel* detailLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

ChooseAccessPoint::ChooseAccessPoint(const profile::AccessPointSearch& search,
                                     const QString& summary, ChooseAccessPointOptions options,
                                     QWidget* parent)
    : QDialog(parent), search_(search), options_(std::move(options))
{
    setObjectName(QStringLiteral("ChooseAccessPoint"));
    setWindowTitle(QCoreApplication::translate("ChooseAccessPoint", "Choose access point"));
    buildWidgets(summary);
    refill();
    searchEdit_->setFocus();
}

void ChooseAccessPoint::buildWidgets(const QString& summary)
{
    searchEdit_ = new QLineEdit;
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit_->setPlaceholderText(
        QCoreApplication::translate("ChooseAccessPoint", "Search country, carrier, plan or APN"));
    searchEdit_->setClearButtonEnabled(true);
    // No label beside it: named by the first word of the text it shows
    // while empty, which also serves as its description.
    searchEdit_->setAccessibleName(QCoreApplication::translate("ChooseAccessPoint", "Search"));
    showOther_ = new QCheckBox(
        QCoreApplication::translate("ChooseAccessPoint", "Show MMS and other access points"));
    showOther_->setObjectName(QStringLiteral("ShowOtherCheck"));

    hits_ = new AccessPointHitsModel(options_.limits,
                                     style()->standardIcon(QStyle::SP_MessageBoxWarning), this);
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("AccessPointTree"));
    tree_->setModel(hits_);
    tree_->setAccessibleName(QCoreApplication::translate("ChooseAccessPoint", "Access points"));
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree_->setColumnWidth(AccessPointHitsModel::ApnColumn, 190);
    tree_->setColumnWidth(AccessPointHitsModel::PlanColumn, 160);
    tree_->setColumnWidth(AccessPointHitsModel::TypeColumn, 70);
    tree_->setColumnWidth(AccessPointHitsModel::UsageColumn, 60);

    auto* details = new QWidget;
    auto* form = new QFormLayout(details);
    form->setContentsMargins(6, 0, 0, 0);
    detailApn_ = detailLabel("DetailApn");
    detailUserName_ = detailLabel("DetailUserName");
    detailPassword_ = detailLabel("DetailPassword");
    detailAuthentication_ = detailLabel("DetailAuthentication");
    detailDns_ = detailLabel("DetailDns");
    detailNetworks_ = detailLabel("DetailNetworks");
    fitProblems_ = detailLabel("FitProblems");
    QPalette warning = fitProblems_->palette();
    warning.setColor(QPalette::WindowText, warningText(warning));
    fitProblems_->setPalette(warning);
    form->addRow(QCoreApplication::translate("ChooseAccessPoint", "APN:"), detailApn_);
    form->addRow(QCoreApplication::translate("ChooseAccessPoint", "User name:"), detailUserName_);
    form->addRow(QCoreApplication::translate("ChooseAccessPoint", "Password:"), detailPassword_);
    form->addRow(QCoreApplication::translate("ChooseAccessPoint", "Authentication:"),
                 detailAuthentication_);
    form->addRow(QCoreApplication::translate("ChooseAccessPoint", "DNS servers:"), detailDns_);
    form->addRow(QCoreApplication::translate("ChooseAccessPoint", "Network codes (MCC/MNC):"),
                 detailNetworks_);
    form->addRow(fitProblems_);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(tree_);
    split->addWidget(details);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({620, 280});

    auto* buttons = new QDialogButtonBox;
    useButton_ = buttons->addButton(QCoreApplication::translate("ChooseAccessPoint", "Use"),
                                    QDialogButtonBox::AcceptRole);
    useButton_->setObjectName(QStringLiteral("UseButton"));
    useButton_->setDefault(true);
    QPushButton* notListedButton = buttons->addButton(
        QCoreApplication::translate("ChooseAccessPoint", "My access point is not listed"),
        QDialogButtonBox::ResetRole);
    notListedButton->setObjectName(QStringLiteral("NotListedButton"));
    notListedButton->setAutoDefault(false);
    QPushButton* cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    cancelButton->setAutoDefault(false);

    auto* summaryLine = new QLabel(summary);
    summaryLine->setObjectName(QStringLiteral("SummaryLine"));
    summaryLine->setEnabled(false); // a quiet footnote, not a control

    auto* top = new QHBoxLayout;
    top->addWidget(searchEdit_, 1);
    top->addWidget(showOther_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
    layout->addWidget(summaryLine);
    resize(920, 560);

    searchEdit_->installEventFilter(this);
    connect(searchEdit_, &QLineEdit::textChanged, this, &ChooseAccessPoint::refill);
    connect(showOther_, &QCheckBox::toggled, this, &ChooseAccessPoint::refill);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ChooseAccessPoint::showDetails);
    connect(tree_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        if (hits_->accessPoint(index))
            useSelection();
    });
    connect(useButton_, &QPushButton::clicked, this, &ChooseAccessPoint::useSelection);
    connect(notListedButton, &QPushButton::clicked, this, &ChooseAccessPoint::notListed);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ChooseAccessPoint::refill()
{
    const profile::AccessPointQuery query{searchEdit_->text(), showOther_->isChecked(),
                                          options_.preferredCountries};
    const bool searching = !searchEdit_->text().trimmed().isEmpty();
    hits_->setHits(search_.find(query));
    // The usage column is shown only when the check box lets in entries of more than one kind of
    // use.
    tree_->setColumnHidden(AccessPointHitsModel::UsageColumn, !showOther_->isChecked());

    for (int c = 0; c < hits_->rowCount(); ++c) {
        const QModelIndex country = hits_->index(c, 0);
        // Group rows have text in the first column alone, so it spans the full width. The view
        // forgets spans and expanded rows at each model reset, so both are set again after every
        // search.
        tree_->setFirstColumnSpanned(c, {}, true);
        for (int p = 0; p < hits_->rowCount(country); ++p)
            tree_->setFirstColumnSpanned(p, country, true);
    }
    if (searching) {
        tree_->expandAll();
    } else {
        // Without a search every country of the world would be open; the
        // preferred ones are what the user most likely came for.
        for (int c = 0; c < hits_->rowCount(); ++c) {
            const QModelIndex country = hits_->index(c, 0);
            if (!options_.preferredCountries.contains(hits_->country(country)->code))
                continue;
            tree_->expand(country);
            for (int p = 0; p < hits_->rowCount(country); ++p)
                tree_->expand(hits_->index(p, 0, country));
        }
    }

    // The first hit is chosen at once, so typing and Enter is all it takes.
    const QModelIndex first = hits_->firstAccessPoint();
    // The parent's parent is the country. If it is folded, making the hit current would scroll to
    // it and open it, so nothing is selected then. The model reset has cleared the current row
    // without a signal, so the details must be emptied by calling showDetails directly; in the
    // other branch currentChanged does it.
    if (first.isValid() && tree_->isExpanded(first.parent().parent()))
        tree_->setCurrentIndex(first);
    else
        showDetails();
}

bool ChooseAccessPoint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (!tree_->currentIndex().isValid()) {
                const QModelIndex first = hits_->firstAccessPoint();
                if (first.isValid())
                    tree_->setCurrentIndex(first);
            }
            tree_->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QModelIndex ChooseAccessPoint::selectedRow() const
{
    const QModelIndex current = tree_->currentIndex();
    // Gives the row's first cell whichever column is current, and an invalid index for a group or
    // no row. Callers can therefore use the access point, provider and country of a valid result
    // without a null check.
    return hits_->accessPoint(current) ? current.siblingAtColumn(0) : QModelIndex();
}

void ChooseAccessPoint::showDetails()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid()) {
        for (QLabel* label : {detailApn_, detailUserName_, detailPassword_, detailAuthentication_,
                              detailDns_, detailNetworks_, fitProblems_})
            label->clear();
        useButton_->setEnabled(false);
        return;
    }
    const profile::AccessPoint& entry = *hits_->accessPoint(row);
    const QStringList problems = hits_->fitProblems(row);
    detailApn_->setText(entry.apn);
    detailUserName_->setText(orNone(entry.userName));
    // Shown in the clear: it is the carrier's published password, not a secret.
    detailPassword_->setText(orNone(entry.password));
    detailAuthentication_->setText(
        entry.authentication.isEmpty()
            ? QCoreApplication::translate("ChooseAccessPoint", "(not given)")
            : entry.authentication.toUpper());
    detailDns_->setText(entry.dnsServers.isEmpty()
                            ? QCoreApplication::translate("ChooseAccessPoint", "(from the network)")
                            : entry.dnsServers.join(QStringLiteral(", ")));
    detailNetworks_->setText(orNone(networkCodes(*hits_->provider(row))));
    fitProblems_->setText(problems.isEmpty()
                              ? QString()
                              : problems.join(QLatin1Char('\n')) +
                                    QCoreApplication::translate(
                                        "ChooseAccessPoint",
                                        "\nNothing is filled in: a cut value would not connect."));
    useButton_->setEnabled(problems.isEmpty());
}

void ChooseAccessPoint::useSelection()
{
    const QModelIndex row = selectedRow();
    // Checked again because activating a row in the tree gets here without the button, even while
    // it is disabled.
    if (!row.isValid() || !hits_->fitProblems(row).isEmpty())
        return;
    // The results are stored before accept(), as that ends the dialog and the caller may read them
    // at once.
    chosen_ = hits_->accessPoint(row);
    chosenCountry_ = hits_->country(row)->code;
    outcome_ = Outcome::Chosen;
    accept();
}

void ChooseAccessPoint::notListed()
{
    // Both this and "Cancel" end in reject(), so the dialog's result code cannot tell them apart;
    // only outcome() can. "Cancel" and Escape leave it at its initial Cancelled.
    outcome_ = Outcome::NotListed;
    reject();
}

} // namespace dialogs
