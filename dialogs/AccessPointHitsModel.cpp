// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AccessPointHitsModel.h"

#include <QCoreApplication>

namespace dialogs
{

namespace
{

// Presents search hits as a three-level tree that Qt views can walk. setHits() flattens the nested
// hits into nodes_, one node per row, and an index carries its node's position there as internal
// id, so parents, children and texts are found by list lookup. The nodes copy the record pointers
// found in the hits, so those records must outlive them. Lookups go through node(), which yields
// null for an invalid or foreign index.
QString loginText(const profile::AccessPoint& entry)
{
    const bool user = !entry.userName.isEmpty();
    const bool password = !entry.password.isEmpty();
    if (user && password)
        return QCoreApplication::translate("ChooseAccessPoint", "user name and password");
    if (user)
        return QCoreApplication::translate("ChooseAccessPoint", "user name");
    if (password)
        return QCoreApplication::translate("ChooseAccessPoint", "password");
    return QCoreApplication::translate("ChooseAccessPoint", "none");
}

} // namespace

AccessPointHitsModel::AccessPointHitsModel(profile::ModemFieldLimits limits, QIcon warningIcon,
                                           QObject* parent)
    : QAbstractItemModel(parent), limits_(limits), warningIcon_(std::move(warningIcon))
{
}

// The returned id is a position, which stays right as the list grows. A reference into nodes_ may
// not survive an append, which is why setHits() looks nodes up by id each time.
int AccessPointHitsModel::addNode(Node node)
{
    nodes_.append(std::move(node));
    return int(nodes_.size() - 1);
}

void AccessPointHitsModel::setHits(QList<profile::CountryHits> hits)
{
    // Views must drop their old indexes, whose ids would point at other nodes or past the end once
    // the list is rebuilt.
    beginResetModel();
    hits_ = std::move(hits);
    nodes_.clear();
    countries_.clear();
    for (const profile::CountryHits& country : hits_) {
        // The row is the number of countries so far, read before this one is appended, so the
        // first gets row 0.
        const int countryId =
            addNode({-1, int(countries_.size()), country.country, nullptr, nullptr, {}, {}});
        countries_.append(countryId);
        for (const profile::ProviderHits& provider : country.providers) {
            // Siblings already added give the row. With one country, one provider and two access
            // points, the ids are 0, 1, 2 and 3, and the access points have rows 0 and 1 under
            // parent 1.
            const int providerId = addNode({countryId,
                                            int(nodes_[countryId].children.size()),
                                            country.country,
                                            provider.provider,
                                            nullptr,
                                            {},
                                            {}});
            nodes_[countryId].children.append(providerId);
            for (const profile::AccessPoint* entry : provider.accessPoints) {
                // The fit is judged once per search here, so data() only reads the stored reasons.
                const int entryId = addNode({providerId,
                                             int(nodes_[providerId].children.size()),
                                             country.country,
                                             provider.provider,
                                             entry,
                                             {},
                                             profile::accessPointFitProblems(*entry, limits_)});
                nodes_[providerId].children.append(entryId);
            }
        }
    }
    endResetModel();
}

const AccessPointHitsModel::Node* AccessPointHitsModel::node(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    // The pointer holds only until the next setHits() rebuilds the list.
    return &nodes_[int(index.internalId())];
}

const QList<int>& AccessPointHitsModel::childrenOf(const QModelIndex& parent) const
{
    // An invalid parent is the invisible root, whose children are the countries. An access point's
    // own list is empty, which makes it a leaf.
    const Node* group = node(parent);
    return group ? group->children : countries_;
}

const profile::AccessPoint* AccessPointHitsModel::accessPoint(const QModelIndex& index) const
{
    const Node* found = node(index);
    return found ? found->accessPoint : nullptr;
}

const profile::Provider* AccessPointHitsModel::provider(const QModelIndex& index) const
{
    const Node* found = node(index);
    return found ? found->provider : nullptr;
}

const profile::Country* AccessPointHitsModel::country(const QModelIndex& index) const
{
    const Node* found = node(index);
    return found ? found->country : nullptr;
}

QStringList AccessPointHitsModel::fitProblems(const QModelIndex& index) const
{
    const Node* found = node(index);
    return found ? found->problems : QStringList();
}

QModelIndex AccessPointHitsModel::firstAccessPoint() const
{
    // Ids are handed out depth first, so the first match is also the topmost access point in the
    // tree.
    for (qsizetype id = 0; id < nodes_.size(); ++id)
        if (nodes_[id].accessPoint)
            return createIndex(nodes_[id].row, 0, quintptr(id));
    return {};
}

QModelIndex AccessPointHitsModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 has children, the usual rule for Qt tree models; rowCount() must agree with
    // it.
    if (column < 0 || column >= ColumnCount || (parent.isValid() && parent.column() != 0))
        return {};
    const QList<int>& children = childrenOf(parent);
    if (row < 0 || row >= children.size())
        return {};
    // Every column of a row carries the same id, so any cell leads to the row's node.
    return createIndex(row, column, quintptr(children[row]));
}

QModelIndex AccessPointHitsModel::parent(const QModelIndex& index) const
{
    const Node* found = node(index);
    if (!found || found->parent < 0)
        return {};
    // A parent is always given in column 0, so it equals the index that index() makes for the same
    // row.
    return createIndex(nodes_[found->parent].row, 0, quintptr(found->parent));
}

int AccessPointHitsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent).size());
}

int AccessPointHitsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant AccessPointHitsModel::data(const QModelIndex& index, int role) const
{
    const Node* found = node(index);
    if (!found)
        return {};
    // Group rows show a name in the first column only; a null provider means the row is a country.
    if (!found->accessPoint) {
        if (role != Qt::DisplayRole || index.column() != ApnColumn)
            return {};
        return found->provider ? found->provider->name : found->country->name;
    }
    const profile::AccessPoint& entry = *found->accessPoint;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ApnColumn:
            return entry.apn;
        case PlanColumn:
            return entry.name;
        case TypeColumn:
            return entry.plans.join(QStringLiteral(", "));
        case UsageColumn:
            return entry.usage;
        case LoginColumn:
            return loginText(entry);
        }
    }
    // The display role has already returned for the five columns. Icon and reasons go on the first
    // column alone, so a row warns once.
    if (index.column() == ApnColumn && !found->problems.isEmpty()) {
        if (role == Qt::DecorationRole)
            return warningIcon_;
        if (role == Qt::ToolTipRole)
            return found->problems.join(QLatin1Char('\n'));
    }
    return {};
}

QVariant AccessPointHitsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the Column enum, since section is used as the position; value() gives
    // an empty string beyond the end.
    const QStringList titles{QCoreApplication::translate("ChooseAccessPoint", "Access point"),
                             QCoreApplication::translate("ChooseAccessPoint", "Plan"),
                             QCoreApplication::translate("ChooseAccessPoint", "Type"),
                             QCoreApplication::translate("ChooseAccessPoint", "Usage"),
                             QCoreApplication::translate("ChooseAccessPoint", "Login")};
    return titles.value(section);
}

Qt::ItemFlags AccessPointHitsModel::flags(const QModelIndex& index) const
{
    const Node* found = node(index);
    if (!found)
        return Qt::NoItemFlags;
    // Only an access point can be chosen; countries and providers only group.
    return found->accessPoint ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

} // namespace dialogs
