/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The search's hits as a tree model (country → provider → access point) for
// the choose dialog's view. Rows are plain indexes into the hits, so a new
// search is one reset, with no widget item made per row.

#include "carriers/AccessPointFit.h"
#include "carriers/AccessPointSearch.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>

namespace dialogs
{

class AccessPointHitsModel : public QAbstractItemModel
{
    Q_OBJECT

  public:
    enum Column { ApnColumn, PlanColumn, TypeColumn, UsageColumn, LoginColumn, ColumnCount };

    // Access point rows whose values do not fit get warningIcon and the reasons as tooltip.
    AccessPointHitsModel(profile::ModemFieldLimits limits, QIcon warningIcon,
                         QObject* parent = nullptr);

    void setHits(QList<profile::CountryHits> hits);

    // Null for country and provider rows.
    const profile::AccessPoint* accessPoint(const QModelIndex& index) const;
    const profile::Provider* provider(const QModelIndex& index) const;
    const profile::Country* country(const QModelIndex& index) const;
    QStringList fitProblems(const QModelIndex& index) const;
    // The first access point row, invalid when there is none.
    QModelIndex firstAccessPoint() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Node {
        int parent; // -1 for a country
        int row;    // within its parent
        const profile::Country* country;
        const profile::Provider* provider;       // null for a country
        const profile::AccessPoint* accessPoint; // null for a group
        QList<int> children;
        QStringList problems;
    };
    const QList<int>& childrenOf(const QModelIndex& parent) const;
    const Node* node(const QModelIndex& index) const;
    int addNode(Node node);

    profile::ModemFieldLimits limits_;
    QIcon warningIcon_;
    QList<profile::CountryHits> hits_;
    QList<Node> nodes_;
    QList<int> countries_;
};

} // namespace dialogs
