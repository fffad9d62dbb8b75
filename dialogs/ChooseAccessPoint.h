/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// "Choose access point": the carriers' access points, searched as the user
// types and grouped country → provider → access point, with the chosen
// entry's details. The dialog only chooses; filling the modem page's fields
// is AccessPointFill's job.

#include "carriers/AccessPointFit.h"
#include "carriers/AccessPointSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace dialogs
{

class AccessPointHitsModel;

struct ChooseAccessPointOptions {
    // Country codes listed first, in this order: the user's own, the last used.
    QStringList preferredCountries;
    profile::ModemFieldLimits limits;
};

class ChooseAccessPoint : public QDialog
{
    Q_OBJECT

  public:
    // What closed the dialog: accepted() means Chosen.
    enum class Outcome { Cancelled, Chosen, NotListed };

    // search and the database under it must outlive the dialog. summary is
    // the bottom line naming the list's version and size.
    ChooseAccessPoint(const profile::AccessPointSearch& search, const QString& summary,
                      ChooseAccessPointOptions options, QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    // The access point "Use" took, and its country's code; null before.
    const profile::AccessPoint* chosen() const { return chosen_; }
    QString chosenCountry() const { return chosenCountry_; }

  protected:
    // Down in the search field goes on into the results.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWidgets(const QString& summary);
    void refill();
    void showDetails();
    QModelIndex selectedRow() const;
    void useSelection();
    void notListed();

    const profile::AccessPointSearch& search_;
    ChooseAccessPointOptions options_;
    AccessPointHitsModel* hits_ = nullptr;
    Outcome outcome_ = Outcome::Cancelled;
    const profile::AccessPoint* chosen_ = nullptr;
    QString chosenCountry_;

    QLineEdit* searchEdit_ = nullptr;
    QCheckBox* showOther_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* detailApn_ = nullptr;
    QLabel* detailUserName_ = nullptr;
    QLabel* detailPassword_ = nullptr;
    QLabel* detailAuthentication_ = nullptr;
    QLabel* detailDns_ = nullptr;
    QLabel* detailNetworks_ = nullptr;
    QLabel* fitProblems_ = nullptr;
    QPushButton* useButton_ = nullptr;
};

} // namespace dialogs
