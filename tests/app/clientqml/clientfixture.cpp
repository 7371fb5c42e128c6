// The point's guest-screen settings as the guests suites need them, set in the core's environment
// as the settings from the hub would be. QML module ClientFixture 1.0, singleton GuestSettings.
#include "qmlappcore.h"
#include "services/env/appenv.h"
#include "services/env/config/guestscreenconfig.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace {

class GuestSettings : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Only the fields given, in that order: each {"name", "visible", "required"}.
    Q_INVOKABLE void setFields(const QVariantList &fields) const
    {
        GuestScreenConfig config;
        config.fields.clear();
        for (const QVariant &entry : fields) {
            const QVariantMap field = entry.toMap();
            config.fields.append(GuestScreenConfig::Field{field.value(QStringLiteral("name")).toString(),
                                                          field.value(QStringLiteral("visible"), true).toBool(),
                                                          field.value(QStringLiteral("required")).toBool()});
        }
        QmlAppCore::instance()->appEnv()->guestScreenConfig.set(config);
    }

    // Every field shown, none required.
    Q_INVOKABLE void reset() const { QmlAppCore::instance()->appEnv()->guestScreenConfig.set(GuestScreenConfig()); }
};

void registerFixture()
{
    qmlRegisterSingletonType<GuestSettings>("ClientFixture", 1, 0, "GuestSettings",
                                            [](QQmlEngine *engine, QJSEngine *) { return new GuestSettings(engine); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFixture)

#include "clientfixture.moc"
