#include "shared/exceptions/appexception.h"
#include "shared/exceptions/dbexception.h"
#include "shared/exceptions/networkexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/exceptions/vlexception.h"

#include <QtConcurrent>
#include <QtTest>

#include <functional>
#include <memory>

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

class TestExceptions : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void apiFlags();
    void survivesFuture_data();
    void survivesFuture();
};

void TestExceptions::texts_data()
{
    QTest::addColumn<std::shared_ptr<AppException>>("exception");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("description");

    const auto add = [](const char *row, AppException *e, const QString &message, const QString &description) {
        QTest::newRow(row) << std::shared_ptr<AppException>(e) << message << description;
    };
    add("app", new AppException, "Неизвестная ошибка", "");
    add("text", new TextException("Заголовок", "Подробности"), "Заголовок", "Подробности");
    const QSqlError syntax("near \"SELEC\"", "Unable to execute statement", QSqlError::StatementError, "1");
    add("db statement", new DBException(syntax), "Синтаксическая ошибка SQL", syntax.text());
    add("db unknown reads as connection",
        new DBException(QSqlError("d", "r", QSqlError::UnknownError)), "Ошибка подключения к базе данных", "r d");
    add("db connection", new DBException(QSqlError("", "", QSqlError::ConnectionError)),
        "Ошибка подключения к базе данных", "");
    add("db transaction", new DBException(QSqlError("", "", QSqlError::TransactionError)), "Ошибка транзакции", "");
    add("db none", new DBException(QSqlError()), "Неизвестная ошибка базы данных", "");
    add("network latin C", new NetworkException(1, 0, {}), "Cервер отказал в подключении", "");
    add("network 104 comma", new NetworkException(104, 0, {}), "Время ожидания подключения к прокси-серверу истекло,", "");
    add("network 302 names status", new NetworkException(302, 400, {}), "Операция невалидна на уровне протокола (400)", "");
    add("network 5002", new NetworkException(5002, 1, {}), "Неудалось разобрать ответ от сервера", "");
    add("network unknown", new NetworkException(0, 0, {}), "Неизвестная ошибка сети", "");
    add("api 1007 whatever status", new VLAPIException(299, {{"code", 1007}, {"message", "m"}}, 200),
        "Версия программы устарела, обновите программу", "m");
    add("api 1008", new VLAPIException(299, {{"code", 1008}}, 400), "Терминал с таким uuid уже зарегистрирован в системе", "");
    add("api 422 message", new VLAPIException(299, {{"message", "Неверная сумма"}}, 422), "Неверная сумма", "Неверная сумма");
    add("api 401 empty body", new VLAPIException(204, {}, 401), "Терминал отключён или не зарегистрирован", "");
    add("api 500 empty body", new VLAPIException(401, {}, 500), "Внутрення ошибка сервера", "");
    add("api message not text", new VLAPIException(0, {{"message", 5}}, 0), "Неизвестная ошибка сети", "");
    add("business 1", new VLException(1), "Смена на ККТ превысила 24 часа", "Закройте смену");
    add("business 0", new VLException(0), "Не удалось найти строку", "");
    add("business other", new VLException(2), "Неизвестная бизнес ошибка", "");
}

void TestExceptions::texts()
{
    QFETCH(std::shared_ptr<AppException>, exception);
    QFETCH(QString, message);
    QFETCH(QString, description);
    QCOMPARE(exception->message(), message);
    QCOMPARE(exception->description(), description);
}

void TestExceptions::apiFlags()
{
    QCOMPARE(VLAPIException(0, {{"code", QJsonValue::Null}}, 0).apiCode(), 500);
    QCOMPARE(VLAPIException(0, {}, 0).apiCode(), 0);
    QCOMPARE(VLAPIException(0, {{"code", 1002}}, 0).apiCode(), 1002);
    QVERIFY(VLAPIException(0, {{"code", 1002}}, 200).isRejected());
    QVERIFY(VLAPIException(0, {}, 403).isRejected());
    QVERIFY(!VLAPIException(0, {{"code", 1000}}, 500).isRejected());
    QVERIFY(NetworkException(4, 1, {}).isTransient());
    QVERIFY(!NetworkException(3, 0, {}).isTransient());
}

void TestExceptions::survivesFuture_data()
{
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("description");

    QTest::newRow("text") << Thrower([] { throw TextException("Нет связи", "Повторите"); }) << "TextException"
                          << "Нет связи" << "Повторите";
    QTest::newRow("db") << Thrower([] { throw DBException(QSqlError("drv", "db", QSqlError::StatementError)); })
                        << "DBException" << "Синтаксическая ошибка SQL" << "db drv";
    QTest::newRow("api") << Thrower([] { throw VLAPIException(0, {{"code", 1011}, {"message", "off"}}, 403); })
                         << "VLAPIException" << "Терминал отключён" << "off";
    QTest::newRow("business") << Thrower([] { throw VLException(1); }) << "VLException"
                              << "Смена на ККТ превысила 24 часа" << "Закройте смену";
}

void TestExceptions::survivesFuture()
{
    QFETCH(Thrower, thrower);
    QFETCH(QString, className);
    QFETCH(QString, message);
    QFETCH(QString, description);

    const auto classOf = [](const AppException &e) -> QString {
        if (dynamic_cast<const VLAPIException *>(&e)) return "VLAPIException";
        if (dynamic_cast<const NetworkException *>(&e)) return "NetworkException";
        if (dynamic_cast<const DBException *>(&e)) return "DBException";
        if (dynamic_cast<const TextException *>(&e)) return "TextException";
        if (dynamic_cast<const VLException *>(&e)) return "VLException";
        return "AppException";
    };

    // Thrown on a pool thread, caught by the waiting caller.
    QFuture<int> future = QtConcurrent::run([thrower] { thrower(); return 1; });
    QTRY_VERIFY(future.isFinished()); // waiting before the task started would run it here
    try {
        future.waitForFinished();
        QFAIL("no exception arrived");
    } catch (const AppException &e) {
        QCOMPARE(classOf(e), className);
        QCOMPARE(e.message(), message);
        QCOMPARE(e.description(), description);
    }

    // And through a continuation, which rethrows into the next step.
    QFuture<QString> chained = QtConcurrent::run([thrower] { thrower(); return 1; })
                                   .then([](int) { return QStringLiteral("not reached"); })
                                   .onFailed([&classOf](const AppException &e) {
                                       return classOf(e) + u'|' + e.message() + u'|' + e.description();
                                   });
    QCOMPARE(chained.result(), className + u'|' + message + u'|' + description);
}

QTEST_GUILESS_MAIN(TestExceptions)
#include "tst_exceptions.moc"
