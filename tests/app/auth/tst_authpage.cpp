#include "pointdbfixture.h"

#include "pages/auth/authpage.h"
#include "services/env/appenv.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/syncdb/local/systemnetwork.h"
#include "shared/networkutils.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

class NoNetworkWatch : public LocalSync::INetworkWatch
{
public:
    bool watch() override { return false; }
};

} // namespace

// The sign-in page over a migrated point database, its environment and a LAN sync service that is
// built but not run, as the terminal has them before the first synchronisation.
class TestAuthPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
        m_env = std::make_unique<AppEnv>();
        m_journal = std::make_unique<LocalSync::SyncJournal>(m_env.get());
        m_localSync = std::make_unique<LocalSyncDBService>(m_env.get(), m_journal.get(), nullptr,
                                                           new LocalSync::SystemNetwork(QHostAddress::LocalHost),
                                                           nullptr, new NoNetworkWatch);
        m_page = std::make_unique<AuthPage>(m_env.get(), PageServices(), m_localSync.get());
    }

    void cleanup()
    {
        m_page.reset();
        m_localSync.reset();
        m_journal.reset();
        QThreadPool::globalInstance()->waitForDone();
        m_env.reset();
        m_db.reset();
    }

    // Each announced table gives its caption; any other name empties the status, and every
    // announcement is told, the same caption again included.
    void tableCaptions_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<QString>("status");
        QTest::newRow("a table") << QStringList{"menu"} << false << "Обновление меню";
        QTest::newRow("two tables of one caption") << QStringList{"shift_transaction", "finance_category"} << false
                                                   << "Обновление транзакций";
        QTest::newRow("the last of the list") << QStringList{"keg_action"} << false << "Обновление действий по кегам";
        QTest::newRow("unknown after a known one") << QStringList{"hall", "receipt_payment"} << false << "";
        QTest::newRow("empty name") << QStringList{""} << false << "";
        QTest::newRow("a name in another case") << QStringList{"Menu"} << false << "";
        QTest::newRow("the same table twice") << QStringList{"hall", "hall"} << false << "Обновление залов";
        QTest::newRow("announced from a worker thread") << QStringList{"order", "tap"} << true << "Обновление кранов";
    }

    void tableCaptions()
    {
        QFETCH(QStringList, tables);
        QFETCH(bool, fromWorker);
        QFETCH(QString, status);
        QSignalSpy changed(m_page.get(), &AuthPage::loadingStatusChanged);
        QStringList seen;
        connect(m_page.get(), &AuthPage::loadingStatusChanged, this, [&] {
            QCOMPARE(QThread::currentThread(), m_page->thread());
            seen.append(m_page->loadingStatus());
        });
        const auto announce = [&] {
            for (const QString &table : std::as_const(tables))
                emit m_localSync->tableSyncing(table);
        };
        if (fromWorker) {
            std::unique_ptr<QThread> worker(QThread::create(announce));
            worker->start();
            worker->wait();
            QTRY_COMPARE(changed.count(), tables.size());
        } else {
            announce();
            QCOMPARE(changed.count(), tables.size());
        }
        QCOMPARE(m_page->loadingStatus(), status);
        QCOMPARE(seen.size(), tables.size());
        QCOMPARE(seen.last(), status);
    }

    void partner_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("partner");
        QTest::newRow("both") << "ООО Ромашка" << "+7 900 000-00-00" << "ООО Ромашка +7 900 000-00-00";
        QTest::newRow("name only") << "ООО Ромашка" << "" << "ООО Ромашка";
        QTest::newRow("phone only") << "" << "+7 900" << "+7 900";
        QTest::newRow("neither") << "" << "" << "";
        QTest::newRow("placeholders in the name") << "%2 и %1" << "+7" << "%2 и %1 +7";
    }

    void partner()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, partner);
        QSignalSpy info(m_page.get(), &AuthPage::infoChanged);
        CommonConfig common = m_env->commonConfig.get();
        common.partner_name = name;
        common.partner_phone = phone;
        common.partner_email = QStringLiteral("partner@example.org");
        m_env->commonConfig.set(common);
        QCOMPARE(info.count(), 1);
        QCOMPARE(m_page->partner(), partner);
        QCOMPARE(m_page->email(), QStringLiteral("partner@example.org"));
    }

    // The support screen reads the point and terminal from the environment at each read; the
    // terminal's own name gives way to "#support" while the support mode is on.
    void pointAndTerminal()
    {
        QSignalSpy info(m_page.get(), &AuthPage::infoChanged);
        PointConfig point;
        point.name = QStringLiteral("Кафе у моря");
        m_env->pointConfig.set(point);
        m_env->domain.set(QStringLiteral("cafe.example"));
        QCOMPARE(info.count(), 0); // read again on the next announcement
        QCOMPARE(m_page->pointName(), point.name);
        QCOMPARE(m_page->domain(), QStringLiteral("cafe.example"));

        TermianlConfig terminal = m_env->terminalConfig.get();
        terminal.name = QStringLiteral("Бар 2");
        m_env->terminalConfig.set(terminal);
        QCOMPARE(info.count(), 1);
        QCOMPARE(m_page->terminalName(), QStringLiteral("Бар 2"));
        m_env->supportMode.set(true);
        QCOMPARE(info.count(), 2);
        QCOMPARE(m_page->terminalName(), QStringLiteral("#support"));
        m_env->supportMode.set(false);
        QCOMPARE(m_page->terminalName(), QStringLiteral("Бар 2"));
    }

    void countOfChangesNotYetSent()
    {
        QSignalSpy counted(m_page.get(), &AuthPage::countUnsyncEntityChanged);
        QCOMPARE(m_page->countUnsyncEntity(), 0);
        QSqlQuery query(m_db->database());
        QVERIFY(query.exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by) VALUES "
                                          "('s1', 'o1', 'order', '{}', 0, 1), ('s2', 'o2', 'order', '{}', 0, 1), "
                                          "('s3', 'o3', 'order', '{}', 1, 1)")));
        m_env->syncModel.recount();
        QTRY_COMPARE(counted.count(), 1);
        QCOMPARE(m_page->countUnsyncEntity(), 2);
    }

    void linkToTheMainDesk()
    {
        QSignalSpy connected(m_page.get(), &AuthPage::waiterConnectedChanged);
        QVERIFY(!m_page->waiterConnected());
        emit m_localSync->connectedChanged();
        QCOMPARE(connected.count(), 1);
        // Without a service there is no link to tell of.
        AuthPage alone(m_env.get(), PageServices(), nullptr);
        QVERIFY(!alone.waiterConnected());
    }

    // The machine's own interfaces: whatever they are, the list holds only IPv4 addresses of
    // interfaces that are up and not loopback, and the page keeps the list read at its start.
    void networksOfThisMachine()
    {
        const QJsonArray networks = NetworkUtils::networkInfo();
        QCOMPARE(m_page->networkInfo(), networks);
        for (const QJsonValue &value : networks) {
            const QJsonObject network = value.toObject();
            QCOMPARE(QStringList(network.keys()), (QStringList{"ip", "mask", "name"}));
            const QHostAddress ip(network.value("ip").toString());
            QCOMPARE(ip.protocol(), QAbstractSocket::IPv4Protocol);
            QVERIFY2(!ip.isLoopback(), qPrintable(ip.toString()));
            QCOMPARE(QHostAddress(network.value("mask").toString()).protocol(), QAbstractSocket::IPv4Protocol);
            const QNetworkInterface interface = QNetworkInterface::interfaceFromName(network.value("name").toString());
            QVERIFY(interface.flags().testFlag(QNetworkInterface::IsUp));
            QVERIFY(!interface.flags().testFlag(QNetworkInterface::IsLoopBack));
        }
        // Every IPv4 address of an up Ethernet interface is listed.
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
            if (interface.type() != QNetworkInterface::Ethernet || !interface.flags().testFlag(QNetworkInterface::IsUp))
                continue;
            for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    QVERIFY2(networks.contains(QJsonObject{{"name", interface.name()},
                                                           {"ip", entry.ip().toString()},
                                                           {"mask", entry.netmask().toString()}}),
                             qPrintable(entry.ip().toString()));
            }
        }
    }

private:
    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<LocalSyncDBService> m_localSync;
    std::unique_ptr<AuthPage> m_page;
};

QTEST_MAIN(TestAuthPage)
#include "tst_authpage.moc"
