#include "services/pointcommand/pointcommandservice.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/quoting.h"

#include <QDebug>
#include <QPointer>

namespace {

const QString kSource = QStringLiteral("services/pointcommand/pointcommandservice");

using Quoting::debugQuoted;

void log(int level, const char *function, const QString &text)
{
    writeLog(text, kSource, QString::fromLatin1(function), 0, level);
}

QString actionField(const QJsonObject &action, const char *key)
{
    return action.value(QLatin1String(key)).toString();
}

} // namespace

PointCommandService::PointCommandService(AppEnv *env, SendDbUpload upload, QObject *parent)
    : QObject(parent)
    , m_env(env)
    , m_upload(std::move(upload))
{
}

void PointCommandService::setRemoteStartHandler(RemoteStartHandler handler)
{
    m_remoteStart = std::move(handler);
}

void PointCommandService::handle(const QJsonObject &message)
{
    const QJsonObject action = message.value(QStringLiteral("action")).toObject();
    const QString uuid = actionField(action, "uuid");
    const QString app = actionField(action, "app");
    if (uuid.isEmpty() || uuid != m_env->terminalUuid.get())
        return;
    if (!app.isEmpty() && app != m_env->longAppName.get())
        return;
    const QString type = actionField(action, "type");
    const QString id = actionField(action, "id");
    const QString replyTo = actionField(action, "reply_to");
    log(LogLevel::Info, "PointCommandService::handle",
        QStringLiteral("[POINTCMD] op=command type=") + debugQuoted(type) + QStringLiteral(" id=") + debugQuoted(id)
            + QStringLiteral(" reply=") + (replyTo.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes")));
    if (type == QLatin1String("send-db"))
        sendDb(id, replyTo);
    else if (type == QLatin1String("remote-start"))
        startRemote(id, replyTo);
    else
        sendReply(id, replyTo, {{QStringLiteral("ok"), false}, {QStringLiteral("error"), tr("Неизвестная команда: ") + type}});
}

void PointCommandService::sendReply(const QString &id, const QString &replyTo, QJsonObject payload)
{
    if (replyTo.isEmpty())
        return;
    payload.insert(QStringLiteral("id"), id);
    emit reply(replyTo, payload);
}

void PointCommandService::sendDb(const QString &id, const QString &replyTo)
{
    m_pendingSendDb.append({id, replyTo});
    if (m_sendDbInFlight)
        return;
    m_sendDbInFlight = true;
    QFuture<QJsonObject> upload;
    try {
        upload = m_upload ? m_upload() : QFuture<QJsonObject>();
    } catch (...) {
        upload = QtFuture::makeExceptionalFuture<QJsonObject>(std::current_exception());
    }
    // A cancellation is looked at before the failures: a failure handler would pass it on as a plain end.
    QFuture<void> sent = thenWhileAlive(upload, this, [this](const QJsonObject &) { finishSendDb(QString()); });
    sent = onCanceledWhileAlive(sent, this, [this] { finishSendDb(tr("Отправка БД отменена")); });
    sent = onFailedWhileAlive(sent, this, [this](const AppException &failure) { finishSendDb(failure.message()); });
    onFailedWhileAlive(sent, this, [this] { finishSendDb(tr("Не удалось отправить БД")); });
}

void PointCommandService::finishSendDb(const QString &error)
{
    m_sendDbInFlight = false;
    if (error.isEmpty())
        log(LogLevel::Info, "PointCommandService::finishSendDb", QStringLiteral("[POINTCMD] op=send-db status=ok"));
    else
        log(LogLevel::Warning, "PointCommandService::finishSendDb",
            QStringLiteral("[POINTCMD] op=send-db status=error msg=") + debugQuoted(error));
    const auto pending = std::exchange(m_pendingSendDb, {});
    for (const auto &[id, replyTo] : pending) {
        QJsonObject payload{{QStringLiteral("ok"), error.isEmpty()}};
        if (!error.isEmpty())
            payload.insert(QStringLiteral("error"), error);
        sendReply(id, replyTo, payload);
    }
}

void PointCommandService::startRemote(const QString &id, const QString &replyTo)
{
    if (!m_remoteStart) {
        sendReply(id, replyTo, {{QStringLiteral("ok"), false}, {QStringLiteral("error"), tr("Удалённый доступ не поддерживается")}});
        return;
    }
    QPointer<PointCommandService> self(this);
    m_remoteStart([self, id, replyTo](const QString &code, const QString &error) {
        if (!self)
            return;
        if (error.isEmpty()) {
            log(LogLevel::Info, "PointCommandService::startRemote", QStringLiteral("[POINTCMD] op=remote-start status=ok"));
            self->sendReply(id, replyTo, {{QStringLiteral("ok"), true}, {QStringLiteral("code"), code}});
        } else {
            log(LogLevel::Warning, "PointCommandService::startRemote",
                QStringLiteral("[POINTCMD] op=remote-start status=error msg=") + debugQuoted(error));
            self->sendReply(id, replyTo, {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}});
        }
    });
}
