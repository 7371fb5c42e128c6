#pragma once

#include "base/viewmodelbase.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

#include <functional>

// One recipe (price variant) of a menu item, priced per unit of the item.
struct RecipeRow
{
    int id = 0;
    QString uuid;
    QString name;
    int recipePrice = 0;
    int menuPrice = 0;
    qint64 activeFrom = 0;
    qint64 activeTo = 0;
};

// The recipes of one menu item that are active, not deleted and within their active period now,
// oldest first, for the recipe choice. Loads only when update() asks, replacing all rows in one
// reset.
//
// Only the rows of the item last asked for are shown: the future of update() ends once that item's
// rows are in place, fails with the load's failure (which is also logged), and ends canceled when a
// later update() asked for another item before its rows arrived, so that the caller never takes
// another item's recipe.
class RecipeViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString menuName READ menuName NOTIFY menuNameChanged)
public:
    enum Roles { RecipeIdRole = Qt::UserRole + 1, RecipeUuidRole, NameRole, RecipePriceRole, MenuPriceRole };

    // now gives the seconds since the epoch against which the active periods are tested, by
    // default the system clock; it is called on a pool thread.
    explicit RecipeViewModel(std::function<qint64()> now = {});
    ~RecipeViewModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString menuName() const { return m_menuName; }
    // A copy of the row, or an empty row (id 0) outside the list.
    RecipeRow rowAt(int index) const;

public slots:
    QModelIndex indexOf(int id);
    VoidFuture update(int id);

signals:
    void menuNameChanged();

private:
    struct Loaded
    {
        QList<RecipeRow> rows;
        QString menuName;
    };

    bool applyRecipes(int menuId, quint64 load, Loaded loaded);

    std::function<qint64()> m_now;
    QList<RecipeRow> m_rows;
    QString m_menuName;
    int m_menuId = 0;
    quint64 m_loadsStarted = 0;
    quint64 m_shownLoad = 0;
};
