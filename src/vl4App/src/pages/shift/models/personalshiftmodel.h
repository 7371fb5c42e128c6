#pragma once

#include "base/viewmodelbase.h"

#include <QList>
#include <QQmlEngine>
#include <QString>

class AppEnv;

// One waiter's personal shift with the waiter's names.
struct PersonalShiftRow
{
    int id = 0;
    QString uuid;
    QString parentUuid;
    QString type;
    int number = 0;
    int userId = 0;
    int createdBy = 0;
    qint64 createdAt = 0;
    qint64 closedAt = 0;
    qint64 updatedAt = 0;
    QString firstname;
    QString lastname;
};

// The personal shifts, newest first, narrowed to one waiter and to one general shift when those
// filters are set. Loads while a general shift is known; the owner asks for reloads.
class PersonalShiftModel : public ViewModelBase
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        ParentUuidRole,
        TypeRole,
        NumberRole,
        UserIdRole,
        CreatedByRole,
        CreatedAtRole,
        UpdatedAtRole,
        ClosedAtRole,
        FirstnameRole,
        LastnameRole,
    };

    explicit PersonalShiftModel(AppEnv *env);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // 0 lists every waiter's shifts; reloads even when the id is unchanged.
    void filterByUserId(int id);
    // An empty uuid is ignored: the filter once set stays.
    void filterByParentUuid(QString uuid);

private:
    QFuture<void> templateUpdate() override;

    AppEnv *m_env;
    QList<PersonalShiftRow> m_rows;
    int m_userIdFilter = 0;
    QString m_parentUuidFilter;
};
