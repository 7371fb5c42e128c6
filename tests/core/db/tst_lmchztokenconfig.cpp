/*
 * Feeds JSON objects through LmChzTokenConfig and compares the text that toJson gives back, one
 * data row per input shape. The result is then read in and written out once more, which must
 * change nothing.
 */
#include "services/env/config/lmchztokenconfig.h"

#include <QJsonDocument>
#include <QtTest>

class TestLmChzTokenConfig : public QObject
{
    Q_OBJECT

private slots:
    void jsonFormIsRebuilt_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("empty") << QByteArray("{}") << QByteArray("{}");
        // expDate is carried as plain text, so a date and a string of digits both pass unparsed.
        // The expected text has expDate before token because QJsonObject keeps its keys sorted.
        QTest::newRow("tokens kept as they came")
            << QByteArray(R"({"a":{"token":"t1","expDate":"2025-01-01"},"b":{"token":"t2","expDate":"1735689600"}})")
            << QByteArray(R"({"a":{"expDate":"2025-01-01","token":"t1"},"b":{"expDate":"1735689600","token":"t2"}})");
        // An entry of the wrong type keeps its key: 42 under a becomes an empty token and an empty
        // date.
        QTest::newRow("entry that is no object") << QByteArray(R"({"a":42})")
                                                 << QByteArray(R"({"a":{"expDate":"","token":""}})");
        QTest::newRow("numeric token and extra members")
            << QByteArray(R"({"a":{"token":7,"expDate":"soon","other":true}})")
            << QByteArray(R"({"a":{"expDate":"soon","token":""}})");
    }

    void jsonFormIsRebuilt()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, written);
        const LmChzTokenConfig config(QJsonDocument::fromJson(given).object());
        QCOMPARE(config.key(), QStringLiteral("lmchz-token-config"));
        QCOMPARE(QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact), written);
        QCOMPARE(LmChzTokenConfig(config.toJson()).toJson(), config.toJson());
    }
};

QTEST_GUILESS_MAIN(TestLmChzTokenConfig)
#include "tst_lmchztokenconfig.moc"
