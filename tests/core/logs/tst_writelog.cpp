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
    void fallbackEscapesTheText();
    void scopeLogsOneCallOnEntry();
    void dumpBytes_data();
    void dumpBytes();
};

void TestWriteLog::withoutSinkGoesToMessageOutput_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    QTest::newRow("debug") << 0 << QStringLiteral("[DEBUG] dbtuning.cpp 7 DbTuning::applyPragmas \"[DB] op=x\"");
    QTest::newRow("info") << 1 << QStringLiteral("[INFO] dbtuning.cpp 7 DbTuning::applyPragmas \"[DB] op=x\"");
    QTest::newRow("warning") << 2 << QStringLiteral("[WARNING] dbtuning.cpp 7 DbTuning::applyPragmas \"[DB] op=x\"");
    QTest::newRow("critical") << 3 << QStringLiteral("[CRITICAL] dbtuning.cpp 7 DbTuning::applyPragmas \"[DB] op=x\"");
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

// The text is a quoted string value: a quote, a backslash and a line break inside it cannot break
// the line apart or pass for the end of the value.
void TestWriteLog::fallbackEscapesTheText()
{
    g_output.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureOutput);
    writeLog(QStringLiteral("name=\"a\\b\"\nnext"), QStringLiteral("f.cpp"), QStringLiteral("f"), 3, 1);
    qInstallMessageHandler(previous);
    QCOMPARE(g_output, QStringList{QStringLiteral("[INFO] f.cpp 3 f \"name=\\\"a\\\\b\\\"\\nnext\"")});
}

void TestWriteLog::scopeLogsOneCallOnEntry()
{
    QStringList received;
    setLogSink([&received](const QString &text, const QString &file, const QString &function, int line, int level) {
        received.append(QStringLiteral("%1|%2|%3|%4|%5").arg(text, file, function).arg(line).arg(level));
    });
    {
        const LogScope scope("/src/models/menuviewmodel.cpp", "MenuViewModel::load", 41);
        QCOMPARE(received, QStringList{QStringLiteral("call|menuviewmodel.cpp|MenuViewModel::load|41|0")});
    }
    setLogSink({});
    QCOMPARE(received.size(), 1);

    g_output.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureOutput);
    { const LogScope scope("menuviewmodel.cpp", "MenuViewModel::load", 41); }
    qInstallMessageHandler(previous);
    QCOMPARE(g_output, QStringList{QStringLiteral("[DEBUG] menuviewmodel.cpp 41 MenuViewModel::load call")});
}

void TestWriteLog::dumpBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("printable and control bytes") << QByteArray("A\x01\x7f z", 5)
                                                  << QStringLiteral("n=5 hex=[41 01 7F 20 7A] ascii=[A.. z]");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("n=0 hex=[] ascii=[]");
    const QString head = QStringLiteral("41 ").repeated(127) + QStringLiteral("41");
    QTest::newRow("512 bytes whole") << QByteArray(512, 'A')
                                     << QStringLiteral("n=512 hex=[%1] ascii=[%2]")
                                            .arg(QStringLiteral("41 ").repeated(511) + QStringLiteral("41"),
                                                 QString(512, u'A'));
    QTest::newRow("600 bytes cut to 128") << QByteArray(600, 'A')
                                          << QStringLiteral("n=600 hex=[%1] ascii=[%2] truncated=472")
                                                 .arg(head, QString(128, u'A'));
}

void TestWriteLog::dumpBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QString text;
    {
        QDebug stream(&text);
        ::dumpBytes(stream, bytes) << "after" << QStringLiteral("q");
    }
    // The stream's own spacing and quoting come back after the dump.
    QVERIFY2(text.startsWith(expected + QStringLiteral(" after \"q\"")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestWriteLog)
#include "tst_writelog.moc"
