#pragma once

#include "models/entity/menu.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The menu items that can be sold, in display order, with an index from id to row. Lookups by id
// are safe from any thread. The menu flows store a changed item with insert(). The roles are reached
// by number only.
class MenuModel : public RecordListModel<Menu>
{
    Q_OBJECT
public:
    explicit MenuModel(QObject* parent = nullptr);

    // The item with this id, or the empty item (empty uuid, 100 % caps).
    Menu menuById(int id) const;
    // Calls visit(item) with the held item of this id, under the read lock and without a copy;
    // false when no item of the id is held. Safe from any thread; visit must not reach the model.
    template<typename Visit>
    bool visitMenu(int id, Visit&& visit) const
    {
        QReadLocker locker(&m_lock);
        const auto found = m_rowById.constFind(id);
        if (found == m_rowById.cend())
            return false;
        visit(m_rows.at(found.value()));
        return true;
    }

public slots:
    // Writes the item to the menu table, then shows it in the rows: a held item is replaced in place,
    // or dropped when the item is deleted; an item not held goes last. A failed write changes no row
    // and its failure comes out of the returned future, so the caller's transaction rolls back. From
    // a worker the write joins that thread's transaction.
    VoidFuture insert(const Menu& menu);
    // As insert(), for an item the table holds, but writes only the properties the item changed and
    // its time of change: every other column stays as stored (a NULL cap is not written as the 100 %
    // it reads as).
    VoidFuture storeChanges(const Menu& menu);

protected:
    QVariant roleValue(const Menu& menu, int role) const override;
    QString purgeStatement(int day) const override;
    void rebuildIndex() override;
    void shareWithHeld(Menu& menu, QSet<QString>& repeated) const override;

private:
    // Shows the item in the rows once `write` has stored it; a failed write is logged and passed on.
    VoidFuture written(QFuture<void> write, const Menu& menu, const QString& function);

private:
    QHash<int, int> m_rowById;
};
