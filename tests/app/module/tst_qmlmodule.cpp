#include "appdatahome.h"
#include "qmlappcore.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)

class TestQmlModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        TestSupport::useDataHome(m_data.path());
        m_core = new QmlAppCore(qApp);
        QmlAppCore::setInstance(m_core);
    }

    void cleanupTestCase() { delete m_core; }

    void appCoreIsTheCoreMainMade()
    {
        QPointer<QmlAppCore> core(m_core);
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QQmlComponent component(&engine);
            component.setData(R"(
import QtQml
import vl4App
QtObject {
    property var core: AppCore
    property var again: AppCore
    property var shiftPage: AppCore.shiftPage
    property var payments: AppCore.shiftPage.statsPaymentViewModel
    property var tables: AppCore.orderPage.tableViewModel
    property var uiSettings: AppCore.settingsPage.uiSettings
    property string theme: AppCore.settingsPage.currentTheme
    property bool personalOpen: AppCore.shiftPage.isOpenPersonalShift
    property int freeTables: AppCore.orderPage.tableViewModel.freeTablesCount
    property string version: AppCore.authPage.longVersionString
}
)",
                              QUrl(QStringLiteral("qrc:/test/Probe.qml")));
            std::unique_ptr<QObject> probe(component.create());
            QVERIFY2(probe, qPrintable(component.errorString()));
            QCOMPARE(probe->property("core").value<QObject *>(), m_core);
            QCOMPARE(probe->property("again").value<QObject *>(), m_core);
            QCOMPARE(probe->property("shiftPage").value<QObject *>(), m_core->shiftPage());
            QCOMPARE(probe->property("payments").value<QObject *>(), m_core->shiftPage()->statsPaymentViewModel());
            QCOMPARE(probe->property("tables").value<QObject *>(), m_core->orderPage()->tableViewModel());
            QCOMPARE(probe->property("uiSettings").value<QObject *>(), m_core->settingsPage()->uiSettings());
            QCOMPARE(probe->property("theme").toString(), m_core->settingsPage()->currentTheme());
            QCOMPARE(probe->property("personalOpen").toBool(), false);
            QCOMPARE(probe->property("version").toString(), m_core->authPage()->longVersionString());
        }
        // The engine is gone; the core stays.
        QVERIFY(core);
    }

    void noCompiledClassIsCreatableByName_data()
    {
        QTest::addColumn<QString>("name");
        // The page controllers and the interface settings object share their names with the module's QML
        // pages and singleton, which are the types those names create.
        for (const char *name : {"AppEnv", "QmlAppEnv", "IPage", "ViewModelBase",
                                 "TableViewModel", "PersonalShiftModel", "ReceiptAmountViewModel",
                                 "ShiftTransactionStatsViewModel", "StatsDepartmentViewModel",
                                 "StatsPaymentViewModel", "BulkDialogBinding", "StatusDialogBinding",
                                 "IDialogBinding", "LocalSyncDBService", "QmlAppCore"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void noCompiledClassIsCreatableByName()
    {
        QFETCH(QString, name);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQml\nimport vl4App\n%1 {}\n").arg(name).toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Create.qml")));
        QVERIFY(component.isError());
        QVERIFY2(component.errorString().contains(QStringLiteral("not a type")), qPrintable(component.errorString()));
    }

private:
    QTemporaryDir m_data;
    QmlAppCore *m_core = nullptr;
};

QTEST_MAIN(TestQmlModule)
#include "tst_qmlmodule.moc"
