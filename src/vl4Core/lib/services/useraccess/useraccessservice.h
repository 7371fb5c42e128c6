#pragma once

#include "appcore/iservice.h"

#include <QFuture>
#include <QHash>
#include <QJSValue>
#include <QRecursiveMutex>
#include <QStringList>

#include <chrono>
#include <memory>

class AccessRequest;
class AppEnv;
class UserModel;

// Whether the signed-in user may perform an action or see a view, read from
// the user's rights string: one character per right, "a" allowed, "i" allowed
// once another user confirms with a PIN, "d" denied.
class UserAccessService : public IService
{
    Q_OBJECT
public:
    explicit UserAccessService(AppEnv* env, QObject* parent = nullptr);
    ~UserAccessService() override;

    bool accessTo(const QString& action) const;
    bool accessTo(int index) const;
    bool viewTo(const QString& view) const;
    bool viewTo(int index) const;

    // How long a check waits for another user's PIN before it is refused.
    void setConfirmationTimeout(std::chrono::milliseconds timeout);

    // Wrong PINs accepted for one pending confirmation before it is refused.
    static constexpr int kMaxPinAttempts = 5;

signals:
    void requestAccess();

public slots:
    void run() override;
    void stop() override;
    void can(QString action, QJSValue cb);
    QFuture<void> can(const QString& action);
    QFuture<void> can(const QStringList& actions);
    bool pinCodeAccess(const QString& pin);
    void reject();

private:
    enum class Outcome { Granted, Denied, ConfirmationNeeded };
    static Outcome evaluate(const QList<int>& indexes, const QString& access);

    QString currentAccess() const;
    bool actionAllowed(int index, const QString& access) const;
    bool viewAllowed(int index) const;
    // Makes the request the pending check and answers it from the rights: granted or denied at
    // once, or held for another employee's PIN.
    void startCheck(std::unique_ptr<AccessRequest> request, const QString& access);
    // No PIN dialog listens, or none answered in time: the check is refused.
    void askForConfirmation();
    void expireConfirmation(quint64 serial);

    AppEnv* m_env;
    UserModel* m_userModel;
    QHash<QString, int> m_views;
    QHash<QString, int> m_actions;
    mutable QRecursiveMutex m_mutex;
    std::unique_ptr<AccessRequest> m_pending;
    quint64 m_nextSerial = 1;
    std::chrono::milliseconds m_confirmationTimeout{60000};
};
