// The runner of the QML test suites: every suite imports the build's QML modules from the
// resources, runs offscreen on the software scene graph with the Russian locale, draws its frames
// on the GUI thread, and may save screenshots through the singleton Screenshots of module vl4QmlTest
// and send held keys through its KeyEvents.
#include "qmltestkeys.h"
#include "qmltestscreenshots.h"
#include "renderloop.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // The suites are read from the source folder and compiled against this build's modules: a
        // compiled copy kept from a run over an earlier build may reach the modules' properties by
        // their former places. Each run keeps its compiled suites in a folder of its own.
        static QTemporaryDir compiledSuites;
        if (compiledSuites.isValid())
            qputenv("XDG_CACHE_HOME", compiledSuites.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        drawFramesOnGuiThread();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QString directory = QmlTestScreenshots::heldFolder(QStringLiteral(VL4_BINARY_DIR "/screenshots"),
                                                                 QCoreApplication::applicationName());
        qmlRegisterSingletonInstance("vl4QmlTest", 1, 0, "Screenshots",
                                     new QmlTestScreenshots(directory, engine));
        qmlRegisterSingletonInstance("vl4QmlTest", 1, 0, "KeyEvents", new QmlTestKeys(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(vl4qml, QmlTestSetup)

#include "qmltestmain.moc"
