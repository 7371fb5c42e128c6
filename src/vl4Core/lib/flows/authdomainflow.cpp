#include "flows/authdomainflow.h"

#include "flows/flowfactory.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/vlapi/vlapiservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/quoting.h"

#include <QCoreApplication>
#include <QRegularExpression>

VL4_REGISTER_FLOW("auth_domain", AuthDomainFlow)

namespace {

// The back end's answer that a terminal with this uuid is registered already.
constexpr int kAlreadyRegistered = 1003;

QString text(const char *source)
{
    return QCoreApplication::translate("AuthDomainFlow", source);
}

QList<QJSValue> registrationFailed(const AppException &failure, const char *function, int line)
{
    writeLog(QStringLiteral("[FLOW][AUTHDOMAIN] status=error msg=") + Quoting::debugQuoted(failure.message()),
             QStringLiteral("authdomainflow.cpp"), QString::fromLatin1(function), line, LogLevel::Critical);
    return {QJSValue(failure.message())};
}

// The token branch's answer to every failure without an API code.
QList<QJSValue> notConnected()
{
    return {QJSValue(text("Не удалось подключиться к серверу.")), QJSValue(text("Работа в режиме онлайн невозможна."))};
}

} // namespace

AuthDomainFlow::AuthDomainFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("auth_domain_flow"))
    , cloud(qobject_cast<VLApiService *>(services.vlApiService))
    , domain(extractDomain(Quoting::textArgument(args, QStringLiteral("domain"))))
    , pointDomain(VLApiService::readDomain(domain).domain)
{
}

QString AuthDomainFlow::extractDomain(const QString &typed)
{
    static const QRegularExpression label(QStringLiteral("^(?:https?://)?([^.]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = typed.trimmed();
    const QRegularExpressionMatch match = label.match(trimmed);
    return match.hasMatch() ? match.captured(1).toLower() : trimmed;
}

QFuture<QList<QJSValue>> AuthDomainFlow::run()
{
    return appEnv->domain.get().isEmpty() ? requestRegistration() : requestToken();
}

QFuture<QList<QJSValue>> AuthDomainFlow::requestRegistration()
{
    QFuture<QFuture<QList<QJSValue>>> sent = thenOnce(cloud->requestRegistration(domain), [](const QJsonObject &) {
        return finished({QJSValue(text("Запрос на регистрацию отправлен"))});
    });
    sent = onFailedOnce(sent, [this](const VLAPIException &failure) -> QFuture<QList<QJSValue>> {
        // Registered already: the token is asked for once. The token request is made even when
        // the domain could not be adopted, so one dispatch never sends a second registration.
        if (failure.apiCode() == kAlreadyRegistered) {
            appEnv->domain.set(pointDomain);
            return requestToken();
        }
        return finished(registrationFailed(failure, "AuthDomainFlow::run::<lambda_2>::operator ()", __LINE__));
    });
    return onFailedOnce(unwrapOnce(sent), [](const AppException &failure) {
        return registrationFailed(failure, "AuthDomainFlow::run::<lambda_3>::operator ()", __LINE__);
    });
}

QFuture<QList<QJSValue>> AuthDomainFlow::requestToken()
{
    // Signed in, the terminal belongs to its point for the rest of the run: another point's domain
    // is refused as one this terminal cannot sign in to, before the client is pointed at it.
    const QString pinned = pinnedDomain();
    if (!pinned.isEmpty() && pinned != pointDomain)
        return finished(notConnected());
    return onFailedOnce(thenOnce(cloud->requestToken(domain), [this](const QJsonObject &) -> QList<QJSValue> {
            ENVRepo::insertENV(QStringLiteral("domain"), pointDomain);
            appEnv->domain.set(pointDomain);
            appEnv->terminalUuid.lock();
            appEnv->host.lock();
            appEnv->domain.lock();
            return {QJSValue(false)};
        }), [](const AppException &failure) -> QList<QJSValue> {
            const auto *refusal = dynamic_cast<const VLAPIException *>(&failure);
            if (refusal && refusal->isApiError())
                return {QJSValue(failure.message()), QJSValue(failure.description())};
            return notConnected();
        });
}

QString AuthDomainFlow::pinnedDomain() const
{
    return appEnv->domain.isLocked() ? appEnv->domain.get() : QString();
}
