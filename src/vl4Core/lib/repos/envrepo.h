#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariant>

// One key of table config at a time: write a value under a key (replacing the key's row) and read it.
// The synchronous forms run at once on the calling thread's connection, inside any transaction open
// there, and throw DBException; the asynchronous forms carry the failure in their future.
class ENVRepo : public QObject
{
    Q_OBJECT
public:
    explicit ENVRepo(QObject *parent = nullptr);

public slots:
    static void insertENV(const QString &name, const QVariant &value);
    // The stored value as text; empty when the key is absent.
    static QString selectENV(const QString &name);
    static QFuture<void> asyncInsertENV(const QString &name, const QVariant &value);
    // The stored value; an invalid QVariant when the key is absent.
    static QFuture<QVariant> asyncSelectENV(const QString &name);
};
