#pragma once

#include "base/viewmodelbase.h"

#include <QList>
#include <QQmlEngine>
#include <QString>

class QSqlQuery;

// The client discount programmes a guest can be given, for the guest form: the default programme
// first, then "Без программы" (id 0), then the others by id. Reloads on every update().
class BonusProgramModel : public ViewModelBase
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    struct BonusProgram
    {
        int id = 0;
        QString name;
    };

    enum Roles {
        IdRole = Qt::UserRole + 1,
        NameRole,
    };

    explicit BonusProgramModel(QObject *parent = nullptr);
    ~BonusProgramModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The list for the programmes the statement read, in its order (by id).
    static QList<BonusProgram> readRows(QSqlQuery &query);

public slots:
    void filterByClient(QString uuid);

protected:
    QFuture<void> templateUpdate() override;

private:
    QList<BonusProgram> m_rows;
};
