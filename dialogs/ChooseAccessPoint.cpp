#include "dialogs/ChooseAccessPoint.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { ApnColumn, PlanColumn, TypeColumn, UsageColumn, LoginColumn, ColumnCount };

QString loginText(const profile::AccessPoint& entry)
{
    const bool user = !entry.userName.isEmpty();
    const bool password = !entry.password.isEmpty();
    if (user && password)
        return QStringLiteral("user name and password");
    if (user)
        return QStringLiteral("user name");
    if (password)
        return QStringLiteral("password");
    return QStringLiteral("none");
}

QString networkCodes(const profile::Provider& provider)
{
    QStringList codes;
    for (const profile::NetworkCode& network : provider.networks)
        codes << QStringLiteral("%1/%2").arg(network.mcc, network.mnc);
    return codes.join(QStringLiteral(", "));
}

QString orNone(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(none)") : text;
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

ChooseAccessPoint::ChooseAccessPoint(const profile::AccessPointSearch& search, const QString& summary,
                                     ChooseAccessPointOptions options, QWidget* parent)
    : QDialog(parent), search_(search), options_(std::move(options))
{
    setObjectName(QStringLiteral("ChooseAccessPoint"));
    setWindowTitle(QStringLiteral("Choose access point"));
    buildWidgets(summary);
    refill();
    searchEdit_->setFocus();
}

void ChooseAccessPoint::buildWidgets(const QString& summary)
{
    searchEdit_ = new QLineEdit;
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit_->setPlaceholderText(QStringLiteral("Search country, carrier, plan or APN"));
    searchEdit_->setClearButtonEnabled(true);
    showOther_ = new QCheckBox(QStringLiteral("Show MMS and other access points"));
    showOther_->setObjectName(QStringLiteral("ShowOtherCheck"));

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("AccessPointTree"));
    tree_->setColumnCount(ColumnCount);
    tree_->setHeaderLabels({QStringLiteral("Access point"), QStringLiteral("Plan"),
                            QStringLiteral("Type"), QStringLiteral("Usage"), QStringLiteral("Login")});
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree_->setColumnWidth(ApnColumn, 210);
    tree_->setColumnWidth(PlanColumn, 170);
    tree_->setColumnWidth(TypeColumn, 80);
    tree_->setColumnWidth(UsageColumn, 60);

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
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x1c, 0x1c));
    fitProblems_->setPalette(warning);
    form->addRow(QStringLiteral("APN:"), detailApn_);
    form->addRow(QStringLiteral("User name:"), detailUserName_);
    form->addRow(QStringLiteral("Password:"), detailPassword_);
    form->addRow(QStringLiteral("Authentication:"), detailAuthentication_);
    form->addRow(QStringLiteral("DNS servers:"), detailDns_);
    form->addRow(QStringLiteral("Network codes (MCC/MNC):"), detailNetworks_);
    form->addRow(fitProblems_);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(tree_);
    split->addWidget(details);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* buttons = new QDialogButtonBox;
    useButton_ = buttons->addButton(QStringLiteral("Use"), QDialogButtonBox::AcceptRole);
    useButton_->setObjectName(QStringLiteral("UseButton"));
    useButton_->setDefault(true);
    QPushButton* notListedButton =
        buttons->addButton(QStringLiteral("My access point is not listed"), QDialogButtonBox::ResetRole);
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
    resize(860, 540);

    connect(searchEdit_, &QLineEdit::textChanged, this, &ChooseAccessPoint::refill);
    connect(showOther_, &QCheckBox::toggled, this, &ChooseAccessPoint::refill);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &ChooseAccessPoint::showDetails);
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (rows_.contains(item))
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
    const QList<profile::CountryHits> hits = search_.find(query);
    const bool searching = !searchEdit_->text().trimmed().isEmpty();

    tree_->setUpdatesEnabled(false);
    tree_->clear();
    rows_.clear();
    tree_->setColumnHidden(UsageColumn, !showOther_->isChecked());
    QTreeWidgetItem* first = nullptr;
    for (const profile::CountryHits& countryHits : hits) {
        auto* countryItem = new QTreeWidgetItem(tree_, {countryHits.country->name});
        countryItem->setFirstColumnSpanned(true);
        countryItem->setFlags(Qt::ItemIsEnabled);
        for (const profile::ProviderHits& providerHits : countryHits.providers) {
            auto* providerItem = new QTreeWidgetItem(countryItem, {providerHits.provider->name});
            providerItem->setFirstColumnSpanned(true);
            providerItem->setFlags(Qt::ItemIsEnabled);
            for (const profile::AccessPoint* entry : providerHits.accessPoints) {
                QTreeWidgetItem* row = addAccessPointRow(providerItem, *countryHits.country,
                                                         *providerHits.provider, *entry);
                if (!first)
                    first = row;
            }
        }
        // Without a search every country of the world would be open; the
        // preferred ones are what the user most likely came for.
        const bool preferred = options_.preferredCountries.contains(countryHits.country->code);
        if (searching || preferred) {
            countryItem->setExpanded(true);
            for (int i = 0; i < countryItem->childCount(); ++i)
                countryItem->child(i)->setExpanded(true);
        }
    }
    tree_->setUpdatesEnabled(true);

    // The first hit is chosen at once, so typing and Enter is all it takes.
    if (first && (searching || first->parent()->parent()->isExpanded()))
        tree_->setCurrentItem(first);
    else
        showDetails();
}

QTreeWidgetItem* ChooseAccessPoint::addAccessPointRow(QTreeWidgetItem* providerItem,
                                                      const profile::Country& country,
                                                      const profile::Provider& provider,
                                                      const profile::AccessPoint& entry)
{
    auto* item = new QTreeWidgetItem(providerItem);
    item->setText(ApnColumn, entry.apn);
    item->setText(PlanColumn, entry.name);
    item->setText(TypeColumn, entry.plans.join(QStringLiteral(", ")));
    item->setText(UsageColumn, entry.usage);
    item->setText(LoginColumn, loginText(entry));
    Row row{&country, &provider, &entry, profile::accessPointFitProblems(entry, options_.limits)};
    if (!row.problems.isEmpty()) {
        item->setIcon(ApnColumn, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setToolTip(ApnColumn, row.problems.join(QLatin1Char('\n')));
    }
    rows_.insert(item, std::move(row));
    return item;
}

const ChooseAccessPoint::Row* ChooseAccessPoint::selectedRow() const
{
    const auto found = rows_.constFind(tree_->currentItem());
    return found == rows_.cend() ? nullptr : &*found;
}

void ChooseAccessPoint::showDetails()
{
    const Row* row = selectedRow();
    if (!row) {
        for (QLabel* label : {detailApn_, detailUserName_, detailPassword_, detailAuthentication_,
                              detailDns_, detailNetworks_, fitProblems_})
            label->clear();
        useButton_->setEnabled(false);
        return;
    }
    const profile::AccessPoint& entry = *row->accessPoint;
    detailApn_->setText(entry.apn);
    detailUserName_->setText(orNone(entry.userName));
    // Shown in the clear: it is the carrier's published password, not a secret.
    detailPassword_->setText(orNone(entry.password));
    detailAuthentication_->setText(entry.authentication.isEmpty() ? QStringLiteral("(not given)")
                                                                  : entry.authentication.toUpper());
    detailDns_->setText(entry.dnsServers.isEmpty() ? QStringLiteral("(from the network)")
                                                   : entry.dnsServers.join(QStringLiteral(", ")));
    detailNetworks_->setText(orNone(networkCodes(*row->provider)));
    fitProblems_->setText(row->problems.isEmpty()
                              ? QString()
                              : row->problems.join(QLatin1Char('\n')) +
                                    QStringLiteral("\nNothing is filled in: a cut value would not connect."));
    useButton_->setEnabled(row->problems.isEmpty());
}

void ChooseAccessPoint::useSelection()
{
    const Row* row = selectedRow();
    if (!row || !row->problems.isEmpty())
        return;
    chosen_ = row->accessPoint;
    chosenCountry_ = row->country->code;
    outcome_ = Outcome::Chosen;
    accept();
}

void ChooseAccessPoint::notListed()
{
    outcome_ = Outcome::NotListed;
    reject();
}
