// Columns found once for a statement answer every name as the row's own record does, and a row read
// through them gives the values read by looking each name up in the row.

#include "models/entity/sqlrowreader.h"

#include <QtTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

class TestSqlColumns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answersAsTheRecord_data();
    void answersAsTheRecord();

private:
    // Handle on the connection named "columns". It has to let go of that connection before
    // cleanupTestCase() removes it by name.
    QSqlDatabase m_db;
};

void TestSqlColumns::initTestCase()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
    // A SQLite memory database lives only as long as its connection, so the queries here all go
    // through m_db.
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(m_db.open());
    QSqlQuery query(m_db);
    QVERIFY2(query.exec(QStringLiteral("CREATE TABLE menu (id INTEGER, name TEXT, price INTEGER)")),
             qPrintable(query.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE nomenclature (id INTEGER, name TEXT, type TEXT)")));
    // Row 2 holds NULLs, so reading NULL is compared as well. Ids 1 and 2 are in both tables,
    // which gives the join two rows.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO menu VALUES (1, 'Борщ', 25000), (2, NULL, NULL)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO nomenclature VALUES (1, 'Свёкла', 'dish'), (2, 'Пусто', NULL)")));
}

void TestSqlColumns::cleanupTestCase()
{
    m_db.close();
    // removeDatabase() warns that the connection is still in use while a handle refers to it, so
    // this one is emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
}

void TestSqlColumns::answersAsTheRecord_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("exact") << QStringLiteral("price");
    QTest::newRow("other case") << QStringLiteral("PRICE");
    QTest::newRow("first of equal names") << QStringLiteral("name");
    QTest::newRow("first of equal names, other case") << QStringLiteral("Id");
    QTest::newRow("alias") << QStringLiteral("n_type");
    QTest::newRow("alias in capitals") << QStringLiteral("kind");
    QTest::newRow("dotted alias") << QStringLiteral("m.note");
    // No column has this name, nor the empty one below: the two lookups must agree on absence too.
    QTest::newRow("missing") << QStringLiteral("deleted_at");
    QTest::newRow("empty") << QString();
}

void TestSqlColumns::answersAsTheRecord()
{
    QFETCH(QString, column);
    // Two columns named "name" and two "id", an alias in capitals and one with a dot in it.
    QSqlQuery query(m_db);
    QVERIFY2(query.exec(QStringLiteral("SELECT m.id, m.name, m.price, n.id, n.name, n.type AS n_type,"
                                       " 'x' AS KIND, m.price * 2 AS \"m.note\""
                                       " FROM menu m JOIN nomenclature n ON n.id = m.id ORDER BY m.id")),
             qPrintable(query.lastError().text()));
    // Built once, after exec() and before the first next(): the names belong to the statement, not
    // to a row.
    const SqlColumns columns(query.record());
    int rows = 0;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QCOMPARE(columns.indexOf(column), record.indexOf(column));
        // Both readers stand on the same current row and differ only in how they find the column.
        // They must agree on the NULL price of row 2 as on the 25000 of row 1.
        const SqlRowReader once(query, columns);
        const SqlRowReader perRow(query);
        QCOMPARE(once.toText(column), perRow.toText(column));
        QCOMPARE(once.toInt(column), perRow.toInt(column));
        ++rows;
    }
    // Without this count a join that gave no rows would pass, as none of the comparisons above
    // would run.
    QCOMPARE(rows, 2);
}

QTEST_GUILESS_MAIN(TestSqlColumns)
#include "tst_sqlcolumns.moc"
