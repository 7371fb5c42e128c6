#pragma once

#include "flows/iflow.h"

class VLApiService;

// Signs the terminal in with the cloud back end by the point's domain. While the terminal knows no
// domain it asks the back end to register it; once it knows one it asks for a token, and on success
// stores the domain and pins the terminal uuid, the cloud host and the domain for the rest of the run.
// Once pinned, a sign-in to another point is refused before anything is sent.
class AuthDomainFlow : public IFlow
{
public:
    AuthDomainFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

    // The point's domain in what the user typed: the label before the first dot, lower-cased, with any
    // "http://" or "https://" dropped; a text that starts with a dot is kept as typed.
    static QString extractDomain(const QString &typed);

private:
    QFuture<QList<QJSValue>> requestRegistration();
    QFuture<QList<QJSValue>> requestToken();
    // The domain the terminal was signed in to and pinned to for this run; empty when none.
    QString pinnedDomain() const;

    VLApiService *cloud = nullptr;
    // As typed, the support form "domain/terminal uuid" included; the requests are made with it.
    QString domain;
    // The point's domain alone: what the environment and the `config` row hold.
    QString pointDomain;
};
