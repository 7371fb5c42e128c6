/*
 * Checks that Qt offers its SQLite driver, in a run without a GUI.
 */
#include <QtTest>
#include <QSqlDatabase>

class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void sqliteDriverPresent() { QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))); }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
