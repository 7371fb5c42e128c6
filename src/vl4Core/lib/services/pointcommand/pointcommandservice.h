#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class AppEnv;

// Runs the point commands that reach this terminal over the point's broker ("send-db", "remote-start")
// and answers each on the topic the command names.
class PointCommandService : public QObject
{
    Q_OBJECT
public:
    // Reports the outcome of a remote start: the access code, or the refusal text.
    using RemoteStartReport = std::function<void(const QString &code, const QString &error)>;
    using RemoteStartHandler = std::function<void(RemoteStartReport report)>;
    // Uploads copies of the point and log databases to the cloud; the copies are gone once it ends.
    using SendDbUpload = std::function<QFuture<QJsonObject>()>;

    PointCommandService(AppEnv *env, SendDbUpload upload, QObject *parent = nullptr);

    void setRemoteStartHandler(RemoteStartHandler handler);

signals:
    void reply(const QString &topic, const QJsonObject &payload);

public slots:
    void handle(const QJsonObject &message);

private:
    void sendDb(const QString &id, const QString &replyTo);
    void startRemote(const QString &id, const QString &replyTo);
    void finishSendDb(const QString &error);
    void sendReply(const QString &id, const QString &replyTo, QJsonObject payload);

    AppEnv *m_env;
    SendDbUpload m_upload;
    RemoteStartHandler m_remoteStart;
    QList<QPair<QString, QString>> m_pendingSendDb;
    bool m_sendDbInFlight = false;
};
