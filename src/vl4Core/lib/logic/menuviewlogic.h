#pragma once

#include "logic/menurow.h"
#include "services/env/tableset.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class MenuModel;

// The rows of the menu grid for one order: every live, active position with the order's lines
// of it, its recipe and modifier facts, the stock of its kegs on taps and its n+1 facts.
class MenuViewLogic
{
public:
    MenuViewLogic() = default;
    // Rows read beside the environment's menu list take its texts where they are equal.
    explicit MenuViewLogic(const MenuModel *menus) : m_menus(menus) {}

    // In sort position order (positions without one last), then by id.
    QFuture<QList<MenuRow>> menuView(const QString &orderUuid) const;
    // The statement menuView runs; its one bound value is the order's uuid.
    static QString menuViewStatement();
    // Every table menuViewStatement reads: a change of any of them can change what a row shows.
    static const TableSet &menuViewTables();
    // The statement orderLineCounts runs; its one bound value is the order's uuid.
    static QString orderLineCountsStatement();
    // The tables orderLineCounts reads, all of them among menuViewTables: a change of these alone
    // changes no more of a row than its count.
    static const TableSet &orderLineTables();
    // The one part of menuView's rows that follows the order: per position id the order's lines of
    // it that are neither deleted nor returned, each counted once (positions without a line have no
    // entry), put into `counts` on the thread that read them before the future ends. A bulk
    // position's count stays 0 whatever its lines.
    QFuture<void> orderLineCounts(const QString &orderUuid, std::shared_ptr<QHash<int, int>> counts) const;

    // The common table expression n_plus_one_menu, ready to stand in a WITH list: per live active
    // position that triggers or rewards an n+1 promotion, the JSON array of the quantities of the
    // promotions it triggers (unordered) and whether it triggers or rewards any. Other positions
    // have no row: readers take '[]', 0 and 0 for them.
    static QString nPlusOneMenuCte();

    // Pieces the rewards view shares: a WITH list that ends with menu_modification_check,
    // the menu columns from m.id through m.is_free_price, and the joins they read (the one bound
    // value is the order's uuid).
    static QString menuModificationCte();
    static QString menuColumns();
    static QString menuJoins();

private:
    const MenuModel *m_menus = nullptr;
};
