// Builds the menu grid and the bill of one order over a point database with a menu of 5,000
// positions and an order of 300 lines, and prints the milliseconds each query takes beside a bare
// SELECT of the same rows and columns from the same tables, run in the same process taking turns
// with it, and the ratio.

#include "logic/menuviewlogic.h"
#include "logic/receiptitemviewlogic.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <functional>

namespace {

// Positions, nomenclature and recipes share the ids 1 to menuSize, and the second keg of a
// position takes its id plus menuSize. The printed label "menu view, 5,000 rows" is plain text and
// has to be changed together with this number.
constexpr int menuSize = 5000;
// All the lines go into the single receipt of order "o1". The "300 lines" in the printed ratio
// label is written out by hand, so it has to follow this value.
constexpr int orderLines = 300;
// Timed turns for the query and for its bare SELECT; the warming call of both comes on top and
// isn't counted.
constexpr int rounds = 20;

// Binds by position, so the values must stand in the order of the columns handed to prepareInsert.
// A prepared query can be run again and again, since each call overwrites the bindings of the one
// before. A failure prints the SQL with the database's error and returns false, which the callers
// chain with &&.
bool run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    QTextStream(stderr) << query.lastQuery() << ": " << query.lastError().text() << '\n';
    return false;
}

// A prepared INSERT of the given columns; the columns the schema requires besides them get a
// neutral constant.
bool prepareInsert(QSqlQuery &query, const QString &table, const QStringList &columns)
{
    // The two lists grow in step: names[i] gets values[i]. The caller's columns come first as
    // placeholders and the constants follow, so placeholder 0 stays the caller's first column
    // however many columns the schema adds.
    QStringList names = columns;
    QStringList values(columns.size(), QStringLiteral("?"));
    // The copy brings the connection of the query along, and its exec then works on a result of
    // its own, which leaves the query free for the prepare at the end.
    QSqlQuery required(query);
    // SQLite reports a default as the text of its expression, so an explicit DEFAULT NULL arrives
    // as the string NULL and not as a null value. Both cases would break the NOT NULL rule when
    // the column is left out of the INSERT.
    required.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1') WHERE \"notnull\" = 1"
                                 " AND (dflt_value IS NULL OR upper(dflt_value) = 'NULL')").arg(table));
    while (required.next()) {
        const QString column = required.value(0).toString();
        if (names.contains(column))
            continue;
        names.append(column);
        // The name is tested before the type, so that a date column stored as TEXT gets a real
        // timestamp and not an empty string.
        if (column.endsWith(QLatin1String("_at")))
            values.append(QStringLiteral("'2026-12-16T08:00:00.000Z'"));
        else if (required.value(1).toString().contains(QLatin1String("TEXT"), Qt::CaseInsensitive))
            values.append(QStringLiteral("''"));
        else
            values.append(QStringLiteral("0"));
    }
    // The backticks are needed for the table named order, which is an SQL keyword; the column
    // names go in unquoted. For order with uuid and shift_uuid the statement begins with
    // (uuid,shift_uuid and its values with ?,?, before whatever constants the schema calls for.
    return query.prepare(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                             .arg(table, names.join(u','), values.join(u',')));
}

// The first failure turns ok false, and from there the && chains and loop conditions skip the
// remaining work, including the commit. Steps must stay in this order: a query is prepared before
// it is run, and the rules exist before the UPDATE that hands some of them over.
bool populate(QSqlDatabase db)
{
    // One transaction for the whole filling: outside it, SQLite would commit after each of the
    // many thousand INSERTs.
    bool ok = db.transaction();
    // One query object per table keeps each INSERT prepared through the loops below, where the
    // tables are filled by turns.
    QSqlQuery nomenclature(db), recipe(db), menu(db), keg(db), item(db), rule(db), tag(db);
    ok = ok && prepareInsert(nomenclature, QStringLiteral("nomenclature"), {"id", "uuid", "name", "sale_specification"});
    ok = ok && prepareInsert(recipe, QStringLiteral("recipe"), {"id", "uuid", "nomenclature_id", "name", "is_active"});
    ok = ok && prepareInsert(menu, QStringLiteral("menu"), {"id", "uuid", "name", "nomenclature_id", "price", "sort_position", "is_active"});
    ok = ok && prepareInsert(keg, QStringLiteral("keg"), {"id", "uuid", "menu_id", "tap_id", "quantity", "used_quantity"});
    ok = ok && prepareInsert(rule, QStringLiteral("menu_group_rule"), {"uuid", "owner_type", "owner_uuid", "menu_uuid", "is_include"});
    // Position, nomenclature and recipe get the same id, which is what lets a bill line further
    // down use its menu id as the recipe id too. Position 20, for example, costs 10020, sorts at
    // 20 and sells nomenclature 20 as keg_alcohol.
    for (int id = 1; ok && id <= menuSize; ++id) {
        const QString n = QString::number(id);
        ok = run(nomenclature, {id, QStringLiteral("n") + n, QStringLiteral("Товар ") + n,
                                id % 10 == 0 ? QStringLiteral("keg_alcohol") : QStringLiteral("simple")})
             && run(recipe, {id, QStringLiteral("re") + n, id, QStringLiteral("Рецепт ") + n, 1})
             && run(menu, {id, QStringLiteral("m") + n, QStringLiteral("Позиция ") + n, id, 10000 + id, id, 1});
        // Every tenth position has two kegs. Position 20 gets keg 20 on tap 2 and keg 5020 on tap
        // 1002, so neither the keg ids nor the taps of the two series collide.
        if (ok && id % 10 == 0)
            ok = run(keg, {id, QStringLiteral("k") + n, id, id / 10, 50, 5})
                 && run(keg, {id + menuSize, QStringLiteral("k2-") + n, id, id / 10 + 1000, 30, 3});
        // The rules are dealt out to three discounts by id % 3: position 7 goes to d1, 14 to d2,
        // 21 to d0. That makes 714 rules, of which the 238 for multiples of 21 are d0's.
        if (ok && id % 7 == 0)
            ok = run(rule, {QStringLiteral("rule") + n, QStringLiteral("discount"), QStringLiteral("d%1").arg(id % 3),
                            QStringLiteral("m") + n, 1});
    }
    // Creates d0, d1 and d2, the owners named by the rules above, with ids 1 to 3 and
    // n_plus_one_quantity 2 to 4.
    for (int d = 0; ok && d < 3; ++d) {
        QSqlQuery discount(db);
        ok = prepareInsert(discount, QStringLiteral("discount"), {"id", "uuid", "type", "name", "n_plus_one_quantity"})
             && run(discount, {d + 1, QStringLiteral("d%1").arg(d), QStringLiteral("n_plus_one"), QStringLiteral("Акция %1").arg(d), d + 2});
    }
    // One unpaid full receipt r1 in order o1, the order both view queries ask for. The tags t1 and
    // t2 belong to a group with is_to_all set; t1 is the one put on bill lines below.
    QSqlQuery order(db), receipt(db), group(db), menuTag(db);
    ok = ok && prepareInsert(order, QStringLiteral("order"), {"uuid", "shift_uuid"}) && run(order, {"o1", "s1"})
         && prepareInsert(receipt, QStringLiteral("receipt"), {"uuid", "order_uuid", "type", "is_paid"})
         && run(receipt, {"r1", "o1", "full", 0})
         && prepareInsert(group, QStringLiteral("menu_tag_group"), {"uuid", "name", "is_to_all", "sort_position"})
         && run(group, {"g1", "Подача", 1, 1})
         && prepareInsert(menuTag, QStringLiteral("menu_tag"), {"uuid", "menu_tag_group_uuid", "name", "sort_position"})
         && run(menuTag, {"t1", "g1", "Сразу", 1}) && run(menuTag, {"t2", "g1", "Позже", 2});
    // Modifier groups: one for the whole menu, one by rules for every seventh position.
    QSqlQuery change(db), option(db);
    // The UPDATE that closes this chain moves d0's rules to rc2, so the second modifier group
    // covers the positions divisible by 21 and d0 is left without rules. It reuses the order
    // query, whose own INSERT is done by then.
    ok = ok && prepareInsert(change, QStringLiteral("recipe_change"), {"id", "uuid", "name", "type", "is_to_all", "is_active"})
         && run(change, {1, "rc1", "Добавки", "add", 1, 1}) && run(change, {2, "rc2", "Соусы", "add", 0, 1})
         && prepareInsert(option, QStringLiteral("recipe_change_to"), {"id", "recipe_change_id", "nomenclature_id", "price", "is_active"})
         && run(option, {1, 1, 1, 5000, 1}) && run(option, {2, 2, 2, 3000, 1})
         && order.exec(QStringLiteral("UPDATE menu_group_rule SET owner_type = 'recipe_change', owner_uuid = 'rc2'"
                                      " WHERE owner_uuid = 'd0'"));
    ok = ok && prepareInsert(item, QStringLiteral("receipt_item"), {"id", "uuid", "receipt_uuid", "menu_id", "recipe_id", "quantity", "menu_price", "price", "total", "status", "created_at"});
    ok = ok && prepareInsert(tag, QStringLiteral("receipt_item_tag"), {"uuid", "receipt_item_uuid", "menu_tag_uuid", "name"});
    for (int line = 1; ok && line <= orderLines; ++line) {
        // Lines of 100 positions, three of each, so that grouping has work to do.
        const int menuId = (line % 100) * 10 + 3;
        const QString uuid = QStringLiteral("i%1").arg(line);
        ok = run(item, {line, uuid, QStringLiteral("r1"), menuId, menuId, 1, 10000, 10000, 10000, QStringLiteral("pending"),
                        QStringLiteral("2026-12-16T10:%1:00.000Z").arg(line % 60, 2, 10, QLatin1Char('0'))})
             && (line % 5 != 0 || run(tag, {QStringLiteral("rit%1").arg(line), uuid, QStringLiteral("t1"), QStringLiteral("Сразу")}));
    }
    // Commits if nothing failed; a failed commit also counts as a failed filling.
    return ok && db.commit();
}

// Mean milliseconds of the measured query and of its bare SELECT, built up by msPerQuery from
// zero.
struct Pair
{
    double ms = 0;
    double bareMs = 0;
};

// The query and its bare SELECT take turns, so that a change in the machine's load in the middle
// of the run weighs on both alike; each figure is the mean of its rounds.
Pair msPerQuery(const std::function<void()> &query, const std::function<void()> &bare)
{
    query(); // warms the connection and SQLite's caches
    bare();
    Pair pair;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        query();
        // Each turn adds its share of the mean: with 20 rounds a query of 2 ms adds 0.1, and no
        // division is left for the end.
        pair.ms += double(timer.nsecsElapsed()) / 1e6 / rounds;
        timer.start();
        bare();
        pair.bareMs += double(timer.nsecsElapsed()) / 1e6 / rounds;
    }
    return pair;
}

// The menu grid's rows and stored columns: every active position with its nomenclature, kind of
// payment object, recipes and kegs, each value read.
const QString bareMenu = QStringLiteral(
    "SELECT m.id, m.uuid, m.category_id, m.legal_entity_uuid, m.name, m.vat, m.taxation, m.price, m.is_bulk,"
    " m.is_active, m.sort_position, m.department_id, m.image, m.icon, m.icon_color, m.created_at,"
    " m.updated_at, m.deleted_at, m.measurement, m.description, m.compound, m.allergens, m.carbohydrate,"
    " m.fat, m.protein, m.kilocalories, kpo.system_code, m.kkt_payment_object_id, n.sale_specification, n.type,"
    " m.is_favorite, m.is_stopped, m.stopped_comment, m.is_free_price"
    " FROM menu m LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
    " LEFT JOIN kkt_payment_object kpo ON kpo.id = m.kkt_payment_object_id"
    " WHERE m.deleted_at IS NULL AND m.is_active ORDER BY m.sort_position, m.id");

// The bill's rows and stored columns: the order's lines with their positions.
const QString bareBill = QStringLiteral(
    "SELECT ri.*, o.uuid, m.name, m.image, m.icon, m.icon_color, m.is_bulk, m.measurement, m.description,"
    " m.allergens, m.fat, m.compound, m.protein, m.carbohydrate, m.kilocalories, m.legal_entity_uuid,"
    " m.is_free_price, m.is_stopped, m.max_discount_percent, n.sale_specification"
    " FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid JOIN `order` o ON o.uuid = r.order_uuid"
    " LEFT JOIN menu m ON m.id = ri.menu_id LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
    " WHERE o.uuid = ? AND ri.deleted_at IS NULL ORDER BY ri.created_at");

// Runs a bare SELECT to its last row and returns how many rows it gave, or -1 on an error, which
// then shows up as the row count in the report.
int bareRows(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    // Has to be set before prepare. Without it Qt would keep the rows already passed, a cost that
    // has no place in a bare read.
    query.setForwardOnly(true);
    query.prepare(sql);
    // The placeholder tells the two statements apart: the bill asks for one order, the menu has
    // nothing to bind, and a value too many would make exec fail.
    if (sql.contains(u'?'))
        query.addBindValue(QStringLiteral("o1"));
    if (!query.exec()) {
        QTextStream(stderr) << sql << ": " << query.lastError().text() << '\n';
        return -1;
    }
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        // The values are dropped, but fetching them charges the bare side for handing over every
        // column and not just for stepping through rows.
        for (int c = 0; c < columns; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

// Both row counts are printed because they may differ: the grouped bill is compared with a SELECT
// that still returns its lines one by one.
void report(QTextStream &out, const QString &what, int rows, const Pair &pair, int bareRowCount)
{
    out << what << ", " << rows << " rows: " << pair.ms << " ms per query; bare SELECT of " << bareRowCount
        << " rows: " << pair.bareMs << " ms; ratio " << pair.ms / pair.bareMs << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb db;
    QTextStream out(stdout);
    if (!populate(db.database())) {
        out << "could not build the benchmark database\n";
        return 1;
    }

    // Gives back a function that makes the config, since receiptItemView takes a callable and not
    // a ready PointConfig.
    const auto config = [](bool grouped) {
        return [grouped] {
            PointConfig config;
            config.is_group_receipt_item = grouped;
            return config;
        };
    };
    // Written by the lambdas in every round and shared by the three measurements, so each report
    // has to be printed before the next msPerQuery overwrites them.
    int rows = 0;
    int bare = 0;
    const auto bareMenuRows = [&] { bare = bareRows(db.database(), bareMenu); };
    const auto bareBillRows = [&] { bare = bareRows(db.database(), bareBill); };
    // result() blocks until the view is built, which puts the whole query inside the timed call
    // and not merely its start.
    const Pair menu = msPerQuery([&] { rows = MenuViewLogic().menuView(QStringLiteral("o1")).result().size(); },
                                 bareMenuRows);
    report(out, QStringLiteral("menu view"), rows, menu, bare);
    // The stream holds its text back until flushed; without this the line could come out after
    // what printRatio prints.
    out.flush();
    printRatio(QStringLiteral("menu view, 5,000 rows / bare SELECT"), menu.ms / menu.bareMs, QStringLiteral("<= 3"));
    const Pair perItem = msPerQuery(
        [&] { rows = ReceiptItemViewLogic().receiptItemView(QStringLiteral("o1"), config(false)).result().size(); },
        bareBillRows);
    report(out, QStringLiteral("bill, lines one by one"), rows, perItem, bare);
    out.flush();
    printRatio(QStringLiteral("bill one by one, 300 lines / bare SELECT"), perItem.ms / perItem.bareMs,
               QStringLiteral("<= 3"));
    // Same order and same bare SELECT as before, with grouping switched on. The ratio appears in
    // the report line alone, without a target, as the two sides return different things.
    const Pair grouped = msPerQuery(
        [&] { rows = ReceiptItemViewLogic().receiptItemView(QStringLiteral("o1"), config(true)).result().size(); },
        bareBillRows);
    report(out, QStringLiteral("bill, grouped"), rows, grouped, bare);
    out.flush();
    return 0;
}
