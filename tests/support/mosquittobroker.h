#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real mosquitto broker for a test: listens on a free loopback port with a generated configuration
// (anonymous clients, no persistence) and can be stopped and started again on the same port.
class MosquittoBroker
{
public:
    MosquittoBroker();
    ~MosquittoBroker();

    // Serve TLS with this certificate and key (PEM files) from the next start on.
    void useTls(const QString &certificateFile, const QString &keyFile);

    // Starts the broker and waits until it accepts connections; false (see errorString) when it did not.
    bool start();
    // Kills the broker and waits for it to be gone.
    void stop();
    bool restart();
    // Freezes the broker: connections stay open but nothing is answered, as with a hung broker.
    void pause();
    void resume();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

private:
    bool launch();

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QString m_certificateFile;
    QString m_keyFile;
};
