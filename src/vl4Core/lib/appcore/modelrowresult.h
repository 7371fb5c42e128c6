#pragma once

#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <QVariantMap>

// One row of an environment list model, kept there as a column map, served as the one-row result
// of a select, so that a record fills itself from it with its own row reader. NULL columns are left
// out: a record read from it keeps its own defaults where the row holds no value (a menu position
// without a discount cap stays at 100 %). It cannot run a statement.
class ModelRowResult : public QSqlResult
{
public:
    explicit ModelRowResult(const QVariantMap &row);
    ~ModelRowResult() override;

protected:
    QVariant data(int index) override;
    bool isNull(int index) override;
    bool reset(const QString &sql) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;

private:
    QSqlRecord m_record;
    QVariantList m_values;
};
