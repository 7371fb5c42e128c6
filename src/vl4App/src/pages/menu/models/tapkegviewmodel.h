#pragma once

#include "base/abstractviewmodelv2.h"

#include <QQmlEngine>
#include <QString>

#include <memory>

class AppEnv;

// One keg on a tap that still holds more than was poured from it.
struct TapKegRow
{
    QString kegUuid;
    QString tapId;
    QString tapName;
    double quantity = 0;
    double usedQuantity = 0;
    QString markcode;
    QString markcodeStatus;
    QString markcodeDescription;
    qint64 rottedAt = 0;
    int price = 0;
    QString menuName;
    QString menuDescription;
    bool isHoreca = false;
};

// The kegs of one beer item that sit on a tap and are not empty, with the item's name, description
// and price as a header. The first filterByMenuId activates the model; from then on it reloads on
// changes of taps, kegs and the menu.
//
// Only the newest load applies its rows: a load that ends after a newer one has shown its rows, or
// whose item is no longer the one asked for, shows nothing. The future of filterByMenuId ends once
// the rows of that item are in place; it fails with the load's failure, and ends canceled when a
// later filterByMenuId asked for another item before its rows arrived, so that its caller never
// reads another item's kegs.
class TapKegViewModel : public AbstractViewModelV2<TapKegRow>
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString menuName READ menuName NOTIFY propertyChanged FINAL)
    Q_PROPERTY(QString menuDescription READ menuDescription NOTIFY propertyChanged FINAL)
    Q_PROPERTY(int price READ price NOTIFY propertyChanged FINAL)
public:
    enum Roles {
        KegUuidRole = Qt::UserRole + 1,
        TapIdRole,
        TapNameRole,
        QuantityRole,
        UsedQuantityRole,
        MarkcodeRole,
        MarkcodeStatusRole,
        MarkcodeDescriptionRole,
        RottedAtRole,
        MenuNameRole,
        PriceRole,
        IsHorecaRole,
    };

    explicit TapKegViewModel(AppEnv *env, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString menuName() const { return m_menuName; }
    QString menuDescription() const { return m_menuDescription; }
    int price() const { return m_price; }

public slots:
    VoidFuture filterByMenuId(int menuId);

signals:
    void propertyChanged();

private:
    enum class Outcome { Applied, Outdated, OtherItem };

    QFuture<void> templateUpdate() override;
    QFuture<void> asyncUpdate();
    // Runs the statement of the current item; the rows come back on the pool thread.
    QFuture<void> readKegs(std::shared_ptr<QList<TapKegRow>> rows) const;
    Outcome applyKegs(int menuId, quint64 load, QList<TapKegRow> rows);

    AppEnv *m_env;
    int m_menuId = 0;
    QString m_menuName;
    QString m_menuDescription;
    int m_price = 0;
    quint64 m_loadsStarted = 0;
    quint64 m_shownLoad = 0;
};
