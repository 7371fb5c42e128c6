#pragma once

#include "base/abstractviewmodelv2.h"

#include <QQmlEngine>
#include <QString>

class AppEnv;

// One dining table of the point with its hall and whether an order of the shift is open at it.
struct TableViewRow
{
    QString uuid;
    QString hallUuid;
    QString name;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString shape;
    int maxGuests = 0;
    bool busy = false;
    QString hallName;
};

// The point's tables for the table choosers, busy when an unpaid order of the current general
// shift stands at them, with the extent and occupancy of all tables. Reloads when orders change,
// while the order list shows it or a table chooser off the order list stands open.
class TableViewModel : public AbstractViewModelV2<TableViewRow>
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int maxWidth READ maxWidth NOTIFY propertyChanged FINAL)
    Q_PROPERTY(int maxHeight READ maxHeight NOTIFY propertyChanged FINAL)
    Q_PROPERTY(int freeTablesCount READ freeTablesCount NOTIFY propertyChanged FINAL)
    Q_PROPERTY(int busyTablesCount READ busyTablesCount NOTIFY propertyChanged FINAL)
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        IdHallRole,
        NameRole,
        XRole,
        YRole,
        WidthRole,
        HeightRole,
        ShapeRole,
        MaxGuestRole,
        HallNameRole,
        StatusRole,
        TitleRole,
    };

    explicit TableViewModel(AppEnv *env);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int maxWidth() const { return m_maxWidth; }
    int maxHeight() const { return m_maxHeight; }
    int freeTablesCount() const { return m_freeTablesCount; }
    int busyTablesCount() const { return m_busyTablesCount; }

    // The order list shows the tables, or no longer does.
    void setShownOnPage(bool shown);

public slots:
    void filterByHallId(int hallId);
    // A table chooser off the order list (the order's table change) opens or closes. Off its page the
    // model sleeps, and a change to the tables alone never wakes it, so the chooser reads the tables
    // afresh as it opens and follows the orders' changes, as the order list does, until it closes.
    void setChooserOpen(bool open);

signals:
    void propertyChanged();

private:
    QFuture<void> templateUpdate() override;
    void applyRows(QList<TableViewRow> rows);

    AppEnv *m_env;
    bool m_shownOnPage = false;
    bool m_chooserOpen = false;
    int m_hallId = 0;
    int m_busyTablesCount = 0;
    int m_freeTablesCount = 0;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
};
