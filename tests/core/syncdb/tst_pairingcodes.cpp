#include "services/syncdb/local/pairingcodes.h"

#include "recordedlog.h"

#include <QtTest>

using namespace LocalSync;

namespace {
const QString HOST_A = QStringLiteral("192.168.1.20");
const QString HOST_B = QStringLiteral("192.168.1.21");
} // namespace

class TestPairingCodes : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_now = 1700000000000; }

    void issuedCodeRedeemsUntilItExpires();
    void newerCodeReplacesTheUsersOlder();
    void codeExpiresAtItsLifetime();
    void spacesAroundTheCodeAreIgnored();
    void failuresLockOnlyTheirSource();
    void issueLiftsTheLock();
    void clearDropsEverything();
    void codesAreSixDigits_data();
    void codesAreSixDigits();

private:
    PairingCodes codes() { return PairingCodes([this] { return m_now; }); }
    qint64 m_now = 0;
};

void TestPairingCodes::issuedCodeRedeemsUntilItExpires()
{
    PairingCodes table = codes();
    const QString code = table.issue(7);
    const PairingCodes::Redemption first = table.redeem(code, HOST_A);
    QVERIFY(first.ok);
    QCOMPARE(first.terminalUserId, 7);
    // Several terminals are paired from one code.
    QCOMPARE(table.redeem(code, HOST_A).terminalUserId, 7);
    QCOMPARE(table.redeem(code, HOST_B).terminalUserId, 7);
    m_now += PairingCodes::CODE_TTL_MS;
    QVERIFY(!table.redeem(code, HOST_B).ok);
}

void TestPairingCodes::newerCodeReplacesTheUsersOlder()
{
    PairingCodes table = codes();
    const QString older = table.issue(7);
    const QString other = table.issue(8);
    const QString newer = table.issue(7);
    QVERIFY(!table.redeem(older, HOST_A).ok);
    QCOMPARE(table.redeem(newer, HOST_A).terminalUserId, 7);
    QCOMPARE(table.redeem(other, HOST_A).terminalUserId, 8);
}

void TestPairingCodes::codeExpiresAtItsLifetime()
{
    PairingCodes table = codes();
    const QString late = table.issue(7);
    const QString inTime = table.issue(8);
    m_now += PairingCodes::CODE_TTL_MS - 1;
    QVERIFY(table.redeem(inTime, HOST_A).ok);
    m_now += 1;
    QVERIFY(!table.redeem(late, HOST_A).ok);
}

void TestPairingCodes::spacesAroundTheCodeAreIgnored()
{
    PairingCodes table = codes();
    const QString code = table.issue(7);
    QVERIFY(table.redeem(QStringLiteral("  %1\t\n").arg(code), HOST_A).ok);
}

void TestPairingCodes::failuresLockOnlyTheirSource()
{
    RecordedLog log;
    PairingCodes table = codes();
    const QString forA = table.issue(7);
    const QString forB = table.issue(8);

    for (int i = 0; i < PairingCodes::LOCK_FAILURES - 1; ++i)
        QVERIFY(!table.redeem(QStringLiteral("wrong"), HOST_A).ok);
    QVERIFY(!log.contains(QStringLiteral("status=locked")));
    QVERIFY(!table.redeem(QStringLiteral("wrong"), HOST_A).ok);
    QCOMPARE(log.count(QStringLiteral("[SYNC][PAIR] op=redeem status=locked failures=5")), 1);

    // The locked host is refused even with a good code; another host still pairs with its own.
    QVERIFY(!table.redeem(forA, HOST_A).ok);
    QVERIFY(log.contains(QStringLiteral("failures=6")));
    QCOMPARE(table.redeem(forB, HOST_B).terminalUserId, 8);
    QCOMPARE(table.redeem(forA, HOST_B).terminalUserId, 7);
}

void TestPairingCodes::issueLiftsTheLock()
{
    PairingCodes table = codes();
    table.issue(7);
    for (int i = 0; i < PairingCodes::LOCK_FAILURES; ++i)
        table.redeem(QStringLiteral("wrong"), HOST_A);
    const QString code = table.issue(9);
    QCOMPARE(table.redeem(code, HOST_A).terminalUserId, 9);
}

void TestPairingCodes::clearDropsEverything()
{
    PairingCodes table = codes();
    const QString code = table.issue(7);
    for (int i = 0; i < PairingCodes::LOCK_FAILURES; ++i)
        table.redeem(QStringLiteral("wrong"), HOST_A);
    table.clear();
    QVERIFY(!table.redeem(code, HOST_B).ok);
    const QString fresh = table.issue(7);
    QVERIFY(table.redeem(fresh, HOST_A).ok);
}

void TestPairingCodes::codesAreSixDigits_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "000000";
    QTest::newRow("small") << 42u << "000042";
    QTest::newRow("below 100000") << 99999u << "099999";
    QTest::newRow("largest") << 999999u << "999999";
}

void TestPairingCodes::codesAreSixDigits()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(PairingCodes::codeText(value), text);

    PairingCodes table = codes();
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    QVERIFY(sixDigits.match(table.issue(1)).hasMatch());
}

QTEST_GUILESS_MAIN(TestPairingCodes)
#include "tst_pairingcodes.moc"
