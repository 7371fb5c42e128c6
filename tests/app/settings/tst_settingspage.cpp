#include "pages/settings/settingspage.h"
#include "services/logs/writelog.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray defaultsJson = R"({"dpiScale":"1.0","fontScale":"1.0","isDisabledEffects":false,"menuColumnCount":3,"menuRowCount":1,"neonDesign":true,"visibleRecipeChanges":true})";

QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("SettingsTest"));
        QCoreApplication::setApplicationName(QStringLiteral("settings-test"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }

    void init() { QSettings().clear(); }

    void preferencesLoadOnlyWhatTheyOffer_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("expectedChanges");
        QTest::newRow("empty object gives the defaults") << QByteArray("{}") << QByteArray("{}");
        QTest::newRow("offered column count") << QByteArray(R"({"menuColumnCount":4})") << QByteArray(R"({"menuColumnCount":4})");
        QTest::newRow("column count not offered") << QByteArray(R"({"menuColumnCount":7})") << QByteArray("{}");
        QTest::newRow("column count as its label") << QByteArray(R"({"menuColumnCount":"4"})") << QByteArray(R"({"menuColumnCount":4})");
        QTest::newRow("scale offered") << QByteArray(R"({"dpiScale":"0.8"})") << QByteArray(R"({"dpiScale":"0.8"})");
        QTest::newRow("scale of the fonts only") << QByteArray(R"({"dpiScale":"1.3","fontScale":"1.3"})") << QByteArray(R"({"fontScale":"1.3"})");
        QTest::newRow("scale as a number") << QByteArray(R"({"dpiScale":0.8})") << QByteArray(R"({"dpiScale":"0.8"})");
        QTest::newRow("switch takes any value") << QByteArray(R"({"neonDesign":"no","isDisabledEffects":null})")
                                                << QByteArray(R"({"neonDesign":"no","isDisabledEffects":null})");
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"theme":"x"})") << QByteArray("{}");
    }

    void preferencesLoadOnlyWhatTheyOffer()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, expectedChanges);
        UiSettings settings;
        QAbstractItemModelTester tester(&settings, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(settings.rowCount(), 7);
        settings.load(object(R"({"menuRowCount":3})"));
        settings.load(object(stored));
        QJsonObject expected = object(defaultsJson);
        const QJsonObject changes = object(expectedChanges);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(settings.toJson(), expected);
    }

    void formEditWritesTheTypedValue()
    {
        UiSettings settings;
        int columns = -1;
        for (int row = 0; row < settings.rowCount(); ++row)
            if (settings.index(row, 0).data(UiSettings::NameRole).toString() == QStringLiteral("Колонок меню"))
                columns = row;
        QVERIFY(columns >= 0);
        QCOMPARE(settings.index(columns, 0).data(UiSettings::OptionsRole).toStringList(), (QStringList{"2", "3", "4", "5"}));
        QVERIFY(settings.setData(settings.index(columns, 0), QStringLiteral("5"), UiSettings::ValueRole));
        QCOMPARE(settings.toJson().value("menuColumnCount"), QJsonValue(5));
        QCOMPARE(settings.index(0, 0).data(UiSettings::WidgetTypeRole).toString(), QStringLiteral("switch"));
    }

    void firstStartAndChoices()
    {
        SettingsPage page(nullptr, PageServices());
        QCOMPARE(page.currentTheme(), QStringLiteral("dark"));
        QCOMPARE(page.currentLang().value("action").toString(), QStringLiteral("ru_RU"));
        QCOMPARE(page.themeModel().at(0)["checked"].toBool(), false);
        QCOMPARE(page.themeModel().at(1)["checked"].toBool(), true);
        QCOMPARE(page.uiJson(), object(defaultsJson));

        QStringList log;
        connect(&page, &SettingsPage::currentThemeChanged, this, [&] { log << "theme"; });
        connect(&page, &SettingsPage::themeModelChanged, this, [&] { log << "themes"; });
        connect(&page, &SettingsPage::currentLangChanged, this, [&] { log << "lang"; });
        page.setTheme("light");
        page.setTheme("light");
        page.setLang("ru_RU");
        page.setLang("en_US");
        QCOMPARE(log, (QStringList{"theme", "themes"}));
        QCOMPARE(page.themeModel().at(0)["checked"].toBool(), true);
        QSettings store;
        QCOMPARE(store.value("theme").toString(), QStringLiteral("light"));
        QVERIFY(!store.contains("lang"));

        store.setValue("lang", "de_DE");
        SettingsPage again(nullptr, PageServices());
        QCOMPARE(again.currentTheme(), QStringLiteral("light"));
        QCOMPARE(again.currentLang().value("action").toString(), QStringLiteral("ru_RU"));
    }

    void savedPreferencesSurviveAndUnsavedEditsDrop()
    {
        QStringList records;
        setLogSink([&](const QString &text, const QString &, const QString &, int, int) {
            if (text.startsWith(QLatin1String("[PAGE][SETTINGS]")))
                records << text;
        });
        SettingsPage page(nullptr, PageServices());
        QJSEngine engine;
        QJSValue callback = engine.evaluate(QStringLiteral("var calls = 0; (function() { calls += 1; })"));
        QSignalSpy saved(&page, &SettingsPage::uiJsonChanged);
        page.saveUiSettings(callback);
        setLogSink({});
        QCOMPARE(engine.globalObject().property("calls").toInt(), 1);
        QCOMPARE(saved.count(), 1);
        QString quoted = QString::fromUtf8(defaultsJson);
        quoted.replace(QLatin1String("\""), QLatin1String("\\\""));
        QCOMPARE(records, (QStringList{QStringLiteral("[PAGE][SETTINGS] op=saveUiSettings json=\"%1\"").arg(quoted)}));

        page.uiSettings()->load(object(R"({"menuColumnCount":4})"));
        page.saveUiSettings(QJSValue());
        page.uiSettings()->load(object(R"({"menuColumnCount":5})"));
        page.disabled();
        QCOMPARE(page.uiJson().value("menuColumnCount"), QJsonValue(4));
        QCOMPARE(page.uiSettings()->toJson().value("menuColumnCount"), QJsonValue(4));
        SettingsPage restarted(nullptr, PageServices());
        QCOMPARE(restarted.uiJson().value("menuColumnCount"), QJsonValue(4));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
