#include "services/logs/writelog.h"

#include <QtTest>

namespace {

QStringList g_output;

void captureOutput(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_output.append(message);
}

} // namespace

class TestWriteLog : public QObject
{
    Q_OBJECT
private slots:
    // The test runner switches debug output off; this test reads it.
    void initTestCase()
    {
        QLoggingCategory::installFilter([](QLoggingCategory *category) {
            if (qstrcmp(category->categoryName(), "default") == 0)
                category->setEnabled(QtDebugMsg, true);
        });
    }
    void withoutSinkGoesToMessageOutput_data();
    void withoutSinkGoesToMessageOutput();
    void installedSinkReceivesEveryRecord();
};

void TestWriteLog::withoutSinkGoesToMessageOutput_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    QTest::newRow("debug") << 0 << QStringLiteral("[DEBUG] dbtuning.cpp:7 DbTuning::applyPragmas [DB] op=x");
    QTest::newRow("info") << 1 << QStringLiteral("[INFO] dbtuning.cpp:7 DbTuning::applyPragmas [DB] op=x");
    QTest::newRow("warning") << 2 << QStringLiteral("[WARNING] dbtuning.cpp:7 DbTuning::applyPragmas [DB] op=x");
    QTest::newRow("critical") << 3 << QStringLiteral("[CRITICAL] dbtuning.cpp:7 DbTuning::applyPragmas [DB] op=x");
    QTest::newRow("level out of range is dropped") << 4 << QString();
    QTest::newRow("negative level is dropped") << -1 << QString();
}

void TestWriteLog::withoutSinkGoesToMessageOutput()
{
    QFETCH(int, level);
    QFETCH(QString, expected);
    g_output.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureOutput);
    writeLog(QStringLiteral("[DB] op=x"), QStringLiteral("/src/shared/sql/dbtuning.cpp"),
             QStringLiteral("DbTuning::applyPragmas"), 7, level);
    qInstallMessageHandler(previous);
    QCOMPARE(g_output, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestWriteLog::installedSinkReceivesEveryRecord()
{
    QStringList received;
    setLogSink([&received](const QString &text, const QString &file, const QString &function, int line, int level) {
        received.append(QStringLiteral("%1|%2|%3|%4|%5").arg(text, file, function).arg(line).arg(level));
    });
    g_output.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureOutput);
    writeLog(QStringLiteral("[SQL] stage=exec"), QStringLiteral("asyncsqlquery.cpp"), QStringLiteral("logSqlFailure"),
             12, 2);
    setLogSink({});
    writeLog(QStringLiteral("after"), QStringLiteral("f.cpp"), QStringLiteral("f"), 1, 1);
    qInstallMessageHandler(previous);
    QCOMPARE(received, QStringList{QStringLiteral("[SQL] stage=exec|asyncsqlquery.cpp|logSqlFailure|12|2")});
    QCOMPARE(g_output.size(), 1);
}

QTEST_GUILESS_MAIN(TestWriteLog)
#include "tst_writelog.moc"
