// What the register section's host hands the kit: the terminal's own command queue model and a
// register's settings in the settings tree model. QML module KktHostFixture 1.0, singleton KktHost.
#include "models/settings/vlrecursivesettingsmodel.h"
#include "qmlappcore.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace {

// A network register: the connection kind opens its own settings, the exchange log is for experts.
AMenu registerTree()
{
    AMenu root;
    root.addTitle(QStringLiteral("Подключение"));
    SettingsNode *kind = root.addItem(QStringLiteral("Тип подключения"), QStringLiteral("TCP/IP"),
                                      QStringLiteral("connection"));
    AMenu *network = kind->addChild(QStringLiteral("TCP/IP"), QStringLiteral("tcp"));
    network->addItem(QStringLiteral("IP-адрес"), QStringLiteral("192.168.1.20"), QStringLiteral("ip"));
    network->addItem(QStringLiteral("Порт"), 5555, QStringLiteral("port"), QVariant(), Extended);
    AMenu *usb = kind->addChild(QStringLiteral("USB"), QStringLiteral("usb"));
    usb->addItem(QStringLiteral("Устройство"), QStringLiteral("/dev/ttyACM0"), QStringLiteral("device"));
    root.addItem(QStringLiteral("Печатать чек"), true, QStringLiteral("print"));
    root.addItem(QStringLiteral("Журнал обмена"), false, QStringLiteral("exchange_log"), QVariant(), Expert, false);
    return root;
}

class KktHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *taskModel READ taskModel CONSTANT)
    Q_PROPERTY(QObject *settingsModel READ settingsModel CONSTANT)

public:
    explicit KktHost(QObject *parent = nullptr) : QObject(parent), m_settings(registerTree(), this) {}

    QObject *taskModel() const { return &QmlAppCore::instance()->appEnv()->kktTaskModel; }
    QObject *settingsModel() { return &m_settings; }

    // Reads the queue again from the point database; the rows arrive later on the model's thread.
    Q_INVOKABLE void reloadTasks() { QmlAppCore::instance()->appEnv()->kktTaskModel.update(); }

    // The register's settings as they were before any edit, at the model's own starting level.
    Q_INVOKABLE void resetSettings()
    {
        m_settings.setSettings(registerTree());
        m_settings.setMinUsefulLevel(Extended);
    }

private:
    VLRecursiveSettingsModel m_settings;
};

void registerFixture()
{
    qmlRegisterSingletonType<KktHost>("KktHostFixture", 1, 0, "KktHost",
                                      [](QQmlEngine *engine, QJSEngine *) { return new KktHost(engine); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFixture)

#include "kkthostfixture.moc"
