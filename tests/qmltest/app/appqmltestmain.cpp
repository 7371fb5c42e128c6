// The runner of the application's QML test suites. Before any QML is loaded it points the
// terminal's data home at a fresh temporary folder and makes the real application core there (the
// QML singleton AppCore), as the program does; then every tst_*.qml of the suite's folder runs
// offscreen on the software scene graph with the Russian locale, its frames drawn on the GUI thread.
// Besides the modules vl4App and vl4UiKit the suites may import vl4QmlTest (Screenshots, KeyEvents)
// and vl4AppTest (TestCore).
#include "apptestcore.h"
#include "appdatahome.h"
#include "qmlappcore.h"
#include "qmltestkeys.h"
#include "qmltestscreenshots.h"
#include "renderloop.h"
#include "startup/textwidths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

class AppQmlTestSetup : public QObject
{
    Q_OBJECT

public:
    AppQmlTestSetup(QmlAppCore *core, QString dataHome, QString screenshots)
        : m_core(core), m_dataHome(std::move(dataHome)), m_screenshots(std::move(screenshots)) {}

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("vl4QmlTest", 1, 0, "Screenshots",
                                     new QmlTestScreenshots(m_screenshots, engine));
        qmlRegisterSingletonInstance("vl4QmlTest", 1, 0, "KeyEvents", new QmlTestKeys(engine));
        qmlRegisterSingletonInstance("vl4AppTest", 1, 0, "TestCore",
                                     new AppTestCore(m_core, m_dataHome, engine));
    }

private:
    QmlAppCore *m_core;
    QString m_dataHome;
    QString m_screenshots;
};

int main(int argc, char **argv)
{
    drawFramesOnGuiThread();
    QApplication app(argc, argv);
    const QString testName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The texts lay out as the program lays them out, whatever hinting this machine asks for.
    keepTextWidthsScalable();
    // The program's own identity, as main() gives it.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    app.setProperty("VERSION_CODE", QStringLiteral("144"));
    app.setProperty("SHORT_APP_NAME", QStringLiteral("wt"));
    app.setProperty("LONG_APP_NAME", QStringLiteral("waiter"));

    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        qFatal("no temporary data folder");
    TestSupport::useDataHome(dataHome.path());
    // The suites are read from the source folder and compiled against this build's modules: a compiled copy
    // kept from a run over an earlier build may reach the modules' properties by their former places. Each
    // run keeps its compiled suites beside its data.
    qputenv("XDG_CACHE_HOME", QDir(dataHome.path()).filePath(QStringLiteral("cache")).toUtf8());
    auto core = std::make_unique<QmlAppCore>(&app);
    QmlAppCore::setInstance(core.get());
    if (core->startFailed())
        qFatal("the application core did not start");

    // A program that CTest runs in several shares names each share's folder of screenshots.
    const QString screenshots = qEnvironmentVariable("VL4_SCREENSHOTS", testName);
    AppQmlTestSetup setup(core.get(), dataHome.path(),
                          QmlTestScreenshots::heldFolder(QStringLiteral(VL4_BINARY_DIR "/screenshots"), screenshots));
    const int status = quick_test_main_with_setup(argc, argv, qPrintable(testName), nullptr, &setup);
    core.reset();
    return status;
}

#include "appqmltestmain.moc"
