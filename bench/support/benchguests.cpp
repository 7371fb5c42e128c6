/*
 * Generates numbered guests inside the database with a single INSERT ... SELECT over a counter.
 */
#include "benchguests.h"

#include "benchpointdb.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

bool addBenchGuests(QSqlDatabase db, int first, int last)
{
    // The counter starts at 1 and WHERE drops the numbers below first, so 101..200 counts 200 and
    // inserts 100. Padding keeps the last digits: guest 42 gets phone 79120000042 and card 000042.
    // Card numbers repeat once guest numbers pass six digits.
    const QString sql =
        BenchPointDb::numbers(last)
        + QStringLiteral("INSERT INTO client (id, uuid, is_active, firstname, lastname, patronymic, phone_number, "
                         "is_male, comment, bonus_balance, date_birth, email, card_number, discount_id, created_at, "
                         "updated_at) SELECT i, 'guest-' || i, 1, 'Гость ' || i, "
                         "CASE WHEN i % 10 = 0 THEN 'Петрова' ELSE 'Иванов' END, 'Сергеевич', "
                         "'7912' || substr('0000000' || i, -7, 7), i % 2, '', 0, '1990-05-01', "
                         "'guest' || i || '@example.org', substr('000000' || i, -6, 6), 0, 1700000000 + i, "
                         "1700000000 + i FROM n WHERE i >= %1")
              .arg(first);
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "adding guests %d..%d: %s\n", first, last, qPrintable(query.lastError().text()));
    return false;
}
