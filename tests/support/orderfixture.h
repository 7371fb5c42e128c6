#pragma once

#include "pointdbfixture.h"

#include <QString>
#include <QVariantMap>

namespace TestSupport {

// A migrated point database holding two general shifts with their personal shifts, orders in every
// state (open, paid, deleted, with advances, with a return, taken without a shift), receipts,
// items, payments, fiscal documents, kegs, a delivery, bookings and cash transactions, with
// deleted rows among them. Every uuid is the base name ("o1", "r2", "g2" ...) behind `mark`, so a
// test can run the same checks over uuids that carry quotes or placeholders.
//
// Shifts: g1 (general 1, closed) with personal p0; g2 (general 2, open) with personal p1 (user 1,
// closed), p2 (user 1, open) and p3 (user 2, open).
// Orders of g2: o1 "10" open, o2 "11" paid, o3 "12" deleted, o4 "13" open with two advances and a
// client, o5 "14" paid with a return; o6 has no shift and no number; o7 "9" is paid in g1.
class OrderFixture
{
public:
    explicit OrderFixture(const QString &mark = QString());

    bool isValid() const { return m_valid; }
    QString mark() const { return m_mark; }
    // The uuid of a row of the standard set.
    QString uuid(const QString &base) const { return m_mark + base; }
    // A moment of 16 December 2026 (the day of g2), "HH:mm" in UTC, as stored.
    static QString at(const QString &time);

    // Inserts one row with bound values; columns the schema requires get neutral defaults.
    bool insert(const QString &table, const QVariantMap &values) const;
    bool exec(const QString &sql) const;
    // Empties the tables of orders, shifts and their rows (reference data stays).
    bool clearOrders() const;

    bool addShift(const QString &uuid, const QVariantMap &values) const;
    bool addOrder(const QString &uuid, const QVariantMap &values) const;
    bool addReceipt(const QString &uuid, const QString &orderUuid, const QVariantMap &values) const;
    bool addItem(const QString &uuid, const QString &receiptUuid, const QVariantMap &values) const;
    bool addPayment(const QString &uuid, const QString &receiptUuid, int paymentTypeId, int amount,
                    const QVariantMap &values = {}) const;

private:
    bool populate();

    PointDbFixture m_db;
    QString m_mark;
    bool m_valid = false;
};

} // namespace TestSupport
