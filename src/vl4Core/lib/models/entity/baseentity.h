#pragma once

#include <QMetaObject>
#include <QString>

class QSqlQuery;

// The root of every record of the point database: its table, how it is read from a row, and whether
// it is a real row. Records that map their columns by hand derive from it directly.
class BaseEntity
{
    Q_GADGET
public:
    virtual ~BaseEntity();

    virtual QString tableName() const = 0;
    // Fills the record from the row the query is positioned on.
    virtual void fromSqlQuery(const QSqlQuery &query) = 0;
    virtual bool isValid() const = 0;
};
