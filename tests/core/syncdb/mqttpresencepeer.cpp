// A terminal in a process of its own, for tests that need a broker connection to die with its process:
// joins the point's broker with its presence and says "online" on its output once it is there.
// Arguments: broker host, broker port, point prefix, node id. Ends when its input closes, so that it never
// outlives the test that started it.

#include "services/syncdb/local/mqttchannel.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/systemnetwork.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });

    LocalSync::SystemNetwork network;
    LocalSync::MqttChannel channel(&network);
    QObject::connect(&channel, &LocalSync::MqttChannel::connectedChanged, &app, [](bool connected) {
        if (connected) {
            QTextStream out(stdout);
            out << "online" << Qt::endl;
        }
    });

    LocalSync::PeerPresence presence;
    presence.uuid = args.at(4);
    presence.name = QStringLiteral("Терминал в отдельном процессе");
    presence.type = QStringLiteral("waiter");
    channel.setPresence(presence.toJson());

    MqttConfig config;
    config.enabled = true;
    config.host = args.at(1);
    config.port = args.at(2).toInt();
    channel.start(config, {args.at(4), args.at(3)});
    return app.exec();
}
