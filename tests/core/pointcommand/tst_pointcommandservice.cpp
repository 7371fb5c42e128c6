#include "services/env/appenv.h"
#include "services/pointcommand/pointcommandservice.h"
#include "shared/exceptions/textexception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kTerminal = QStringLiteral("aaaa1111-2222-3333-4444-555555555555");

QJsonObject command(const QJsonObject &action)
{
    return {{"action", action}};
}

QJsonObject action(const QString &type, const QString &id, const QString &replyTo = "point/reply")
{
    QJsonObject object{{"uuid", kTerminal}, {"type", type}, {"id", id}};
    if (!replyTo.isEmpty())
        object.insert("reply_to", replyTo);
    return object;
}

} // namespace

class TestPointCommandService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addressing_data();
    void addressing();
    void sendDbOutcomes_data();
    void sendDbOutcomes();
    void burstOfSendDbUploadsOnce();
    void remoteStartIsRefused();

private:
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<PointCommandService> m_service;
    std::shared_ptr<QPromise<QJsonObject>> m_upload;
    int m_uploads = 0;
};

void TestPointCommandService::initTestCase()
{
    QCoreApplication::instance()->setProperty("LONG_APP_NAME", "waiter");
    QCoreApplication::instance()->setProperty("SHORT_APP_NAME", "wt");
}

void TestPointCommandService::init()
{
    m_env = std::make_unique<AppEnv>();
    m_env->terminalUuid.set(kTerminal);
    m_uploads = 0;
    m_service = std::make_unique<PointCommandService>(m_env.get(), [this] {
        ++m_uploads;
        m_upload = std::make_shared<QPromise<QJsonObject>>();
        m_upload->start();
        return m_upload->future();
    });
}

void TestPointCommandService::cleanup()
{
    m_service.reset();
    m_upload.reset();
    m_env.reset();
}

void TestPointCommandService::addressing_data()
{
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<bool>("answered");
    QJsonObject other = action("nothing", "a");
    QTest::newRow("this terminal") << command(other) << true;
    QJsonObject wrongCase = other;
    wrongCase["uuid"] = kTerminal.toUpper();
    QTest::newRow("letter case differs") << command(wrongCase) << false;
    QJsonObject noUuid = other;
    noUuid.remove("uuid");
    QTest::newRow("no uuid") << command(noUuid) << false;
    QJsonObject shortName = other;
    shortName["app"] = "wt";
    QTest::newRow("short application name") << command(shortName) << false;
    QJsonObject longName = other;
    longName["app"] = "waiter";
    QTest::newRow("long application name") << command(longName) << true;
    QTest::newRow("no action") << QJsonObject{{"uuid", kTerminal}} << false;
}

void TestPointCommandService::addressing()
{
    QFETCH(QJsonObject, message);
    QFETCH(bool, answered);
    QSignalSpy replies(m_service.get(), &PointCommandService::reply);
    m_service->handle(message);
    QCOMPARE(replies.size(), answered ? 1 : 0);
    if (answered) {
        const QJsonObject payload = replies.at(0).at(1).toJsonObject();
        QCOMPARE(payload.value("ok").toBool(true), false);
        QCOMPARE(payload.value("error").toString(), QStringLiteral("Неизвестная команда: nothing"));
        QCOMPARE(payload.value("id").toString(), QStringLiteral("a"));
    }
}

void TestPointCommandService::sendDbOutcomes_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::newRow("uploaded") << "ok" << true << "";
    QTest::newRow("refused by the cloud") << "app" << false << "Нет связи";
    QTest::newRow("other failure") << "std" << false << "Не удалось отправить БД";
    QTest::newRow("cancelled") << "cancel" << false << "Отправка БД отменена";
}

void TestPointCommandService::sendDbOutcomes()
{
    QFETCH(QString, outcome);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QSignalSpy replies(m_service.get(), &PointCommandService::reply);
    m_service->handle(command(action("send-db", "a")));
    if (outcome == "ok") {
        m_upload->addResult(QJsonObject());
    } else if (outcome == "app") {
        m_upload->setException(TextException("Нет связи", QString()));
    } else if (outcome == "std") {
        m_upload->setException(std::make_exception_ptr(std::runtime_error("disk")));
    } else {
        m_upload.reset();
    }
    if (m_upload)
        m_upload->finish();
    QVERIFY(QTest::qWaitFor([&] { return replies.size() == 1; }, 5000));
    const QJsonObject payload = replies.at(0).at(1).toJsonObject();
    QCOMPARE(payload.value("ok").toBool(), ok);
    QCOMPARE(payload.value("error").toString(), error);
}

void TestPointCommandService::burstOfSendDbUploadsOnce()
{
    QSignalSpy replies(m_service.get(), &PointCommandService::reply);
    m_service->handle(command(action("send-db", "a")));
    m_service->handle(command(action("send-db", "silent", QString())));
    m_service->handle(command(action("send-db", "b")));
    QCOMPARE(m_uploads, 1);
    m_upload->addResult(QJsonObject());
    m_upload->finish();
    QVERIFY(QTest::qWaitFor([&] { return replies.size() == 2; }, 5000));
    QCOMPARE(replies.at(0).at(1).toJsonObject().value("id").toString(), QStringLiteral("a"));
    QCOMPARE(replies.at(1).at(1).toJsonObject().value("id").toString(), QStringLiteral("b"));
    m_service->handle(command(action("send-db", "c")));
    QCOMPARE(m_uploads, 2);
}

void TestPointCommandService::remoteStartIsRefused()
{
    QSignalSpy replies(m_service.get(), &PointCommandService::reply);
    m_service->handle(command(action("remote-start", "a")));
    m_service->setRemoteStartHandler([](PointCommandService::RemoteStartReport report) {
        report(QString(), "Удалённый доступ не поддерживается");
    });
    m_service->handle(command(action("remote-start", "b")));
    QCOMPARE(replies.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject payload = replies.at(i).at(1).toJsonObject();
        QCOMPARE(payload.value("ok").toBool(true), false);
        QCOMPARE(payload.value("error").toString(), QStringLiteral("Удалённый доступ не поддерживается"));
    }
}

QTEST_GUILESS_MAIN(TestPointCommandService)
#include "tst_pointcommandservice.moc"
