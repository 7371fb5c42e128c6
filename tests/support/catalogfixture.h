#pragma once

#include "pointdbfixture.h"

#include <QString>
#include <QVariantMap>

namespace TestSupport {

// A migrated point database with a menu and its reference data, for the catalogue and view
// queries. Every uuid is its base name ("m1", "c2" ...) behind a mark that holds a single quote,
// so every text key a query receives carries one.
//
// Menu (id: name, sort): 1 Пиво светлое (2, beer nomenclature, two kegs on taps); 2 Бургер (1,
// two recipes, modifiers); 3 Вино (none, bulk, marked goods, only a deleted recipe); 4 deleted;
// 5 inactive; 6 Сок (none, no nomenclature, stopped, created_at as seconds).
// n+1 promotions: 10 (N 2, own rule for 2, rewards group "Напитки" = 6), 11 (N 3, group "Пиво"
// = 1, own reward rule for 6), 12 (N 3, own rule for 2, inactive), 13 deleted, 14 (no N, own rule for 2).
// Order o1 (with a shift): receipt r1 "full" holds three lines of 1, two like lines of 2
// (grouped), a line of 2 with a recipe change and modifiers, a bulk line of 3, a deleted line and
// a returned line; receipt r2 "advance" holds a line of 1.
class CatalogFixture
{
public:
    static const QString mark;

    CatalogFixture();

    bool isValid() const { return m_valid; }
    static QString uuid(const QString &base) { return mark + base; }
    static QString at(const QString &time) { return QStringLiteral("2026-12-16T%1:00.000Z").arg(time); }

    bool insert(const QString &table, const QVariantMap &values) const;
    bool exec(const QString &sql) const;

private:
    bool populate();

    PointDbFixture m_db;
    bool m_valid = false;
};

} // namespace TestSupport
