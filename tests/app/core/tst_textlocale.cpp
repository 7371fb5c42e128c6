#include "startup/textlocale.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtTest>

// Where the system locale names no language, the terminal writes dates and numbers in Russian, as
// it writes its texts; a system locale with a language keeps its own. Read both as C++ and as the
// views read them, through Qt.locale().
class TestTextLocale : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void defaultLocale_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("shortMonth");
        QTest::addColumn<QString>("number");
        QTest::newRow("C.UTF-8 of a stock machine") << "C.UTF-8" << "27 декабря" << "27 дек." << "1 234,5";
        QTest::newRow("C") << "C" << "27 декабря" << "27 дек." << "1 234,5";
        QTest::newRow("POSIX") << "POSIX" << "27 декабря" << "27 дек." << "1 234,5";
        QTest::newRow("Russian") << "ru_RU.UTF-8" << "27 декабря" << "27 дек." << "1 234,5";
        QTest::newRow("English") << "en_US.UTF-8" << "27 December" << "27 Dec" << "1,234.5";
        QTest::newRow("German") << "de_DE.UTF-8" << "27 Dezember" << "27 Dez." << "1.234,5";
    }

    void defaultLocale()
    {
        QFETCH(QString, system);
        QFETCH(QString, month);
        QFETCH(QString, shortMonth);
        QFETCH(QString, number);
        chooseTextLocale(QLocale(system));
        const QDate day(2026, 12, 27);
        QCOMPARE(QLocale().toString(day, QStringLiteral("dd MMMM")), month);
        QCOMPARE(QLocale().toString(day, QStringLiteral("dd MMM")), shortMonth);
        QCOMPARE(QLocale().toString(1234.5, 'f', 1).replace(QChar(0xa0), u' '), number);

        QQmlEngine engine;
        const QJSValue shown = engine.evaluate(QStringLiteral(
            "[new Date(2026, 11, 27, 6, 14).toLocaleString(Qt.locale(), 'dd MMMM hh:mm'),"
            " new Date(2026, 11, 27, 6, 6).toLocaleString(Qt.locale(), 'dd MMM hh:mm')]"));
        QCOMPARE(shown.property(0).toString(), month + QStringLiteral(" 06:14"));
        QCOMPARE(shown.property(1).toString(), shortMonth + QStringLiteral(" 06:06"));
    }
};

QTEST_MAIN(TestTextLocale)
#include "tst_textlocale.moc"
