#include "qmlappcore.h"
#include "qzxing/qzxing.h"
#include "services/updater/updatestage.h"
#include "services/updater/updateterminalservice.h"
#include "shared/permissions/permissions.h"
#include "startup/firstscreen.h"
#include "startup/textlocale.h"
#include "startup/textwidths.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QtDebug>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationDomain(QStringLiteral("velmora.ru"));
    QApplication::setApplicationName(QStringLiteral("Velmora Waiter V4"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    app.setProperty("VERSION_CODE", QStringLiteral("144"));
    app.setProperty("SHORT_APP_NAME", QStringLiteral("wt"));
    app.setProperty("LONG_APP_NAME", QStringLiteral("waiter"));
    // An update cut on its way is settled before anything of the program's folder is read.
    if (!UpdateStage::settleForStart(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1),
                                     UpdateTerminalService::localUpdateFolder() + QStringLiteral("/archive")))
        return 0;
    chooseTextLocale();
    keepTextWidthsScalable();

    std::unique_ptr<QmlAppCore> core;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    QZXing::registerQMLTypes();

    Permissions::requestPermission(Permission::camera(), [](Permission::Status status) {
        if (status == Permission::Granted)
            qDebug() << "Камера разрешена";
        else
            qDebug() << "Камера запрещена";
    });

    // The engine's loader thread reads the first screen while the core opens the point database.
    const FirstScreen firstScreen(&engine);
    core.reset(new QmlAppCore(&app));
    QmlAppCore::setInstance(core.get());
    // The user has been shown why the point database could not be prepared; nothing can run
    // without it.
    if (core->startFailed())
        return 1;

    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(-1); },
        Qt::QueuedConnection);
    engine.load(FirstScreen::windowUrl());

    return app.exec();
}
