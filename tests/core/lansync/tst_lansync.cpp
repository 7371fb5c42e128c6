#include "mosquittobroker.h"
#include "progresswait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One node of the point (hub or terminal) running as a process of its own over its own database.
class Node
{
public:
    Node(QString role, QString dataDir, QString uuid) : m_role(std::move(role)), m_dir(std::move(dataDir)), m_uuid(std::move(uuid)) {}
    ~Node() { kill(); }

    bool start(quint16 mqttPort, const QString &hubPresence = QString())
    {
        m_lines.clear();
        m_buffer.clear();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{m_role, m_dir, m_uuid, QString::number(mqttPort)};
        if (!hubPresence.isEmpty())
            args << hubPresence;
        m_process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/lansync_node"), args);
        if (!m_process->waitForStarted(10000))
            return false;
        m_presence = waitLine(QStringLiteral("READY "));
        return !m_presence.isEmpty();
    }

    void send(const QString &line)
    {
        m_process->write((line + QLatin1Char('\n')).toUtf8());
    }

    // The next line beginning with prefix (its rest), or an empty string when none came in time.
    QString waitLine(const QString &prefix, int timeoutMs = 20000)
    {
        QString found;
        QTest::qWaitFor(
            [&] {
                m_buffer += QString::fromUtf8(m_process->readAllStandardOutput());
                qsizetype end;
                while ((end = m_buffer.indexOf(QLatin1Char('\n'))) >= 0) {
                    const QString line = m_buffer.left(end);
                    m_buffer.remove(0, end + 1);
                    if (line.startsWith(QLatin1String("WRITING ")))
                        m_written = line.mid(8).toLongLong();
                    else
                        m_lines << line;
                }
                for (qsizetype i = 0; i < m_lines.size(); ++i) {
                    if (m_lines.at(i).startsWith(prefix)) {
                        found = m_lines.takeAt(i).mid(prefix.size());
                        return true;
                    }
                }
                return m_process->state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }

    // Sends a burst of orders and waits for its end while the count written keeps growing.
    bool burst(const QString &prefix, int count)
    {
        m_written = 0;
        send(QStringLiteral("burst %1 %2").arg(prefix).arg(count));
        QString wrote;
        return TestSupport::ProgressWait{}.until(
            [&] {
                wrote = waitLine(QStringLiteral("WROTE"), 200);
                return !wrote.isNull() || m_process->state() == QProcess::NotRunning;
            },
            [&] { return m_written; }) && !wrote.isNull();
    }

    QString ask(const QString &command, const QString &answer)
    {
        send(command);
        return waitLine(answer + QLatin1Char(' '));
    }

    void kill()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill(); // SIGKILL: no orderly shutdown of anything
            m_process->waitForFinished(5000);
        }
    }

    QString presence() const { return m_presence; }

private:
    QString m_role;
    QString m_dir;
    QString m_uuid;
    std::unique_ptr<QProcess> m_process;
    QString m_buffer;
    QStringList m_lines;
    QString m_presence;
    qint64 m_written = 0;
};

QString expectedRows(QStringList uuids)
{
    uuids.sort();
    return uuids.join(QLatin1Char(','));
}

QStringList series(const QString &prefix, int count)
{
    QStringList uuids;
    for (int i = 0; i < count; ++i)
        uuids << QStringLiteral("%1-%2").arg(prefix).arg(i);
    return uuids;
}

// Waits until every node holds exactly the expected orders, each once, while the orders the nodes hold
// between them keep growing.
// `stalled` is called whenever the rows have not been the same everywhere for a round; what it returns
// counts as progress.
bool converge(const QList<Node *> &nodes, const QString &expected, const std::function<qint64(qint64)> &stalled = {})
{
    qint64 held = 0;
    qint64 nudged = 0;
    return TestSupport::ProgressWait{}.until(
        [&] {
            bool same = true;
            held = 0;
            for (Node *node : nodes) {
                const QString rows = node->ask(QStringLiteral("rows"), QStringLiteral("ROWS"));
                held += rows.isEmpty() ? 0 : rows.count(QLatin1Char(',')) + 1;
                same = same && rows == expected;
            }
            if (!same && stalled)
                nudged = stalled(held);
            return same;
        },
        [&] { return held + nudged; });
}

bool journalHoldsEachChangeOnce(Node *node)
{
    const QStringList counts = node->ask(QStringLiteral("journal"), QStringLiteral("JOURNAL")).split(QLatin1Char(' '));
    return counts.size() == 2 && counts.at(0) == counts.at(1);
}

} // namespace

class TestLanSync : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hubAndTerminalsKeepOnePoint_data();
    void hubAndTerminalsKeepOnePoint();
    void killedTerminalAndHubLoseNothing();
    void terminalFindsItsHubBackAfterLongOutage();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MosquittoBroker> m_broker;
};

void TestLanSync::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_broker = std::make_unique<MosquittoBroker>();
    // The point's own ports, away from those where every other point under test on this machine looks
    // first: a hub that comes back finds its port free, as it would on a machine of its own.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    qputenv("LANSYNC_NODE_FIRST_PORT", QByteArray::number(probe.serverPort()));
}

void TestLanSync::cleanup()
{
    qunsetenv("LANSYNC_NODE_FIRST_PORT");
    m_broker.reset();
    m_dir.reset();
}

void TestLanSync::hubAndTerminalsKeepOnePoint_data()
{
    QTest::addColumn<bool>("overBroker");
    QTest::newRow("websocket on loopback") << false;
    QTest::newRow("through the broker") << true;
}

void TestLanSync::hubAndTerminalsKeepOnePoint()
{
    QFETCH(bool, overBroker);
    quint16 mqttPort = 0;
    if (overBroker) {
        QVERIFY2(m_broker->start(), qPrintable(m_broker->errorString()));
        mqttPort = m_broker->port();
    }
    Node hub("hub", m_dir->filePath("hub"), "hub-0001");
    Node a("terminal", m_dir->filePath("a"), "term-000a");
    Node b("terminal", m_dir->filePath("b"), "term-000b");
    QVERIFY(hub.start(mqttPort));
    hub.send("write order-hub Main");
    QVERIFY(!hub.waitLine("WROTE").isNull());
    // Over the broker the terminals find the hub by its presence; over the LAN they are given it.
    const QString presence = overBroker ? QString() : hub.presence();

    QVERIFY(a.start(mqttPort, presence));
    QVERIFY(!a.waitLine("SYNCED").isNull());
    QCOMPARE(a.ask("rows", "ROWS"), QStringLiteral("order-hub"));
    QVERIFY(b.start(mqttPort, presence));
    QVERIFY(!b.waitLine("SYNCED").isNull());

    a.send("write order-a Terrace");
    b.send("write order-b Bar");
    QVERIFY(converge({&hub, &a, &b}, expectedRows({"order-hub", "order-a", "order-b"})));

    QCOMPARE(a.ask("flow print_precheck", "RESPONSE"), QStringLiteral("true"));
    QCOMPARE(hub.waitLine("FLOW "), QStringLiteral("print_precheck"));
    QCOMPARE(b.ask("flow remove_db", "RESPONSE"), QStringLiteral("false"));

    QSet<QString> numbers;
    for (int i = 0; i < 4; ++i) {
        Node &terminal = i % 2 ? b : a;
        const QString order = QStringLiteral("numbered-%1").arg(i);
        const QStringList answer = terminal.ask(QStringLiteral("number %1 shift-1").arg(order), "NUMBER").split(' ');
        QCOMPARE(answer.value(0), order);
        QVERIFY2(answer.value(1) != "!", qPrintable(answer.join(' ')));
        numbers.insert(answer.value(1));
    }
    QCOMPARE(numbers.size(), 4);
    QVERIFY(journalHoldsEachChangeOnce(&hub));

    // A hostile terminal pushes a journal row, the hub's own keys and tables no terminal may write:
    // every one is refused, and the hub and the other terminal go on as before.
    const QString hubConfig = hub.ask("config", "CONFIG");
    QVERIFY(hubConfig.contains("local-sync-ws-token="));
    const QString hubJournal = hub.ask("journal", "JOURNAL");
    const int hostile = a.ask("hostile", "HOSTILE").toInt();
    QCOMPARE(hostile, 6);
    QVERIFY(QTest::qWaitFor([&] { return a.ask("rejected", "REJECTED").toInt() == hostile; }, 30000));
    QCOMPARE(hub.ask("config", "CONFIG"), hubConfig);
    QCOMPARE(hub.ask("journal", "JOURNAL"), hubJournal);
    b.send("write order-after Bar");
    QVERIFY(converge({&hub, &a, &b}, expectedRows({"order-hub", "order-a", "order-b", "order-after"})));
}

void TestLanSync::killedTerminalAndHubLoseNothing()
{
    QVERIFY2(m_broker->start(), qPrintable(m_broker->errorString()));
    const quint16 mqttPort = m_broker->port();
    Node hub("hub", m_dir->filePath("hub"), "hub-0001");
    Node a("terminal", m_dir->filePath("a"), "term-000a");
    Node b("terminal", m_dir->filePath("b"), "term-000b");
    QVERIFY(hub.start(mqttPort));
    QVERIFY(a.start(mqttPort));
    QVERIFY(!a.waitLine("SYNCED").isNull());
    QVERIFY(b.start(mqttPort));
    QVERIFY(!b.waitLine("SYNCED").isNull());

    // A terminal dies while its changes are on their way to the hub.
    QVERIFY(a.burst("a", 300));
    a.kill();
    QVERIFY(a.start(mqttPort));

    // The hub dies while it feeds its own changes to both terminals.
    QVERIFY(hub.burst("h", 1500));
    hub.kill();
    b.send("write b-while-down Bar");
    QVERIFY(hub.start(mqttPort));
    a.send("write a-after Terrace");

    const QString expected = expectedRows(series("a", 300) + series("h", 1500) + QStringList{"b-while-down", "a-after"});
    QVERIFY(converge({&hub, &a, &b}, expected));
    for (Node *node : {&hub, &a, &b})
        QVERIFY(journalHoldsEachChangeOnce(node));
}

void TestLanSync::terminalFindsItsHubBackAfterLongOutage()
{
    // No broker: nothing but the terminal's own redials brings it back to its hub. The terminal's clock
    // is moved ahead by the test.
    qputenv("LANSYNC_NODE_STEPPED_CLOCK", "1");
    const auto wallClockAgain = qScopeGuard([] { qunsetenv("LANSYNC_NODE_STEPPED_CLOCK"); });
    Node hub("hub", m_dir->filePath("hub"), "hub-0001");
    Node a("terminal", m_dir->filePath("a"), "term-000a");
    QVERIFY(hub.start(0));
    QVERIFY(a.start(0, hub.presence()));
    QVERIFY(!a.waitLine("SYNCED").isNull());

    hub.kill();
    a.send("burst outage 13");
    QVERIFY(!a.waitLine("WROTE").isNull());
    // Ten minutes without the hub pass on the terminal's clock; each of its dials is refused.
    const qint64 outageMs = 10 * 60 * 1000;
    for (qint64 passed = 0; passed < outageMs;) {
        const QStringList skipped = a.ask(QStringLiteral("skip %1").arg(outageMs - passed), "SKIPPED").split(' ');
        QCOMPARE(skipped.size(), 2);
        passed += skipped.at(0).toLongLong();
    }

    // Without a broker the terminal knows its hub by the port it had before the outage, nothing else.
    const auto wsPort = [](const Node &node) {
        return QJsonDocument::fromJson(node.presence().toUtf8()).object().value("ws_port").toInt();
    };
    const int hubPort = wsPort(hub);
    QVERIFY(hub.start(0));
    QCOMPARE(wsPort(hub), hubPort);
    const QStringList skipped = a.ask("skip 60000", "SKIPPED").split(' ');
    QVERIFY2(skipped.value(1) == "dialled", "the terminal did not dial its hub within a minute of its return");
    // On a loaded machine that dial's handshake may outlast its time-out, which runs on the terminal's
    // clock as it follows the wall clock, and the next redial is then a minute away on it. Once the rows
    // have stood still for longer than a handshake may take, the clock is moved on to the next dial, a
    // few times at most: a hub that never takes the terminal back still fails the wait.
    QElapsedTimer still;
    still.start();
    qint64 lastHeld = -1;
    int redials = 0;
    QVERIFY(converge({&hub, &a}, expectedRows(series("outage", 13)), [&](qint64 held) {
        if (held != lastHeld) {
            lastHeld = held;
            still.restart();
        } else if (redials < 5 && still.hasExpired(2 * 5000)) {
            if (a.ask("skip 60000", "SKIPPED").endsWith("dialled"))
                ++redials;
            still.restart();
        }
        return qint64(redials);
    }));
}

QTEST_GUILESS_MAIN(TestLanSync)
#include "tst_lansync.moc"
