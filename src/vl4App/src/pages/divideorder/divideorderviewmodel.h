#pragma once

#include "base/abstractviewmodelv2.h"

#include <QQmlEngine>
#include <QString>
#include <QStringList>

// One row of the division screen's list: a group of like receipt items with what the waiter chose
// of it.
struct DivideOrderRow
{
    QString key;
    QString name;
    QString quantityText;
    int amount = 0;
    bool isSelected = false;
    bool isPriceHighlighted = false;
    QStringList modifierChips;
    QString rrStatus;
    QString tspiotStatus;
    QString lmchzStatus;
    QString oismStatus;
    bool hasChips = false;
    bool hasBadges = false;
};

// The rows of the division screen as its page builds them on every change of the choice; rows are
// matched by key, so ticking a row keeps the list's delegates and scroll position.
class DivideOrderViewModel : public AbstractViewModelV2<DivideOrderRow>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        QuantityTextRole,
        AmountRole,
        IsSelectedRole,
        IsPriceHighlightedRole,
        ModifierChipsRole,
        RrStatusRole,
        TspiotStatusRole,
        LmchzStatusRole,
        OismStatusRole,
        HasChipsRole,
        HasBadgesRole,
    };

    explicit DivideOrderViewModel(QObject *parent = nullptr);
    ~DivideOrderViewModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QString rowKey(const DivideOrderRow &row) const override { return row.key; }

    // The key of the row at a position; empty outside the rows.
    QString keyAt(int row) const;

private:
    QFuture<void> templateUpdate() override;
};
