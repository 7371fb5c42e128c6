/*
 * Judges actions and views by single characters of the current user's access string, at positions
 * fixed in m_actions and m_views. The accessTo and viewTo methods answer at once, while can
 * creates an AccessRequest that may have to wait for another user's PIN. That request sits in
 * m_pending, one at a time, until pinCodeAccess, reject or the timeout ends it or a new check
 * replaces it. The methods that start or end a request take m_mutex; the private startCheck and
 * askForConfirmation rely on their caller holding it.
 */
#include "services/useraccess/useraccessservice.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/useraccess/accessrequest.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"

#include <QDebug>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {

const QString kSourceFile = QStringLiteral("useraccessservice");

// Log texts name the key as a quoted string, the way a debug stream writes it.
template<typename Value>
QString logText(const char* fixed, const Value& value)
{
    QString text;
    // The QDebug is a temporary that ends with this statement, so the text is complete before it
    // is returned.
    QDebug(&text).nospace() << fixed << value;
    return text;
}

QFuture<void> failedCheck()
{
    // The future is already finished with an exception, so a caller that waits on it gets the
    // throw instead of blocking. No request is created, and one still pending is left alone.
    QPromise<void> promise;
    promise.start();
    promise.setException(TextException(QString(), QString()));
    promise.finish();
    return promise.future();
}

} // namespace

UserAccessService::UserAccessService(AppEnv* env, QObject* parent)
    : IService(parent), m_env(env), m_userModel(&env->userModel)
{
    // Views and actions share one access string, and together their numbers cover 0 to 27 without
    // overlap. A number is a position in strings already stored for users, so renumbering would
    // give existing rights another meaning.
    m_views = {{QStringLiteral("view_stats_shifts"), 3},
               {QStringLiteral("view_other_personal_shift"), 4},
               {QStringLiteral("view_other_receipt"), 5},
               {QStringLiteral("view_transaction"), 14},
               {QStringLiteral("view_warehouse_reports"), 22}};
    m_actions = {{QStringLiteral("open_shift"), 0},
                 {QStringLiteral("close_shift"), 1},
                 {QStringLiteral("open_personal_shift"), 2},
                 {QStringLiteral("remove_db"), 6},
                 {QStringLiteral("exit_from_app"), 7},
                 {QStringLiteral("create_order"), 8},
                 {QStringLiteral("edit_order"), 9},
                 {QStringLiteral("remove_order"), 10},
                 {QStringLiteral("payment_order"), 11},
                 {QStringLiteral("interaction_with_devices"), 12},
                 {QStringLiteral("create_transaction"), 13},
                 {QStringLiteral("order_dangerous_operation"), 15},
                 {QStringLiteral("return_order"), 16},
                 {QStringLiteral("edit_openned_keg"), 17},
                 {QStringLiteral("edit_menu"), 18},
                 {QStringLiteral("crud_invoice"), 19},
                 {QStringLiteral("crud_writeoff"), 20},
                 {QStringLiteral("crud_inventory"), 21},
                 {QStringLiteral("crud_moving"), 23},
                 {QStringLiteral("crud_produce"), 24},
                 {QStringLiteral("continue_without_acquiring"), 25},
                 {QStringLiteral("apply_free_discount"), 26},
                 {QStringLiteral("remove_item"), 27}};
}

// Defined here because deleting the AccessRequest held by m_pending needs its full type, which
// this source includes.
UserAccessService::~UserAccessService() = default;

void UserAccessService::run() {}

void UserAccessService::stop() {}

void UserAccessService::setConfirmationTimeout(std::chrono::milliseconds timeout)
{
    // The value is read when a confirmation starts, so a change does not alter a wait already
    // running.
    QMutexLocker locker(&m_mutex);
    m_confirmationTimeout = timeout;
}

QString UserAccessService::currentAccess() const
{
    return m_env->user.get().access;
}

// An 'i' passes here although can would ask for a PIN. With the string "aix", indexes 0 and 1 are
// allowed, 2 is refused and 3, past the end, is allowed. The index must not be negative; both
// callers make sure it is one listed in m_actions.
bool UserAccessService::actionAllowed(int index, const QString& access) const
{
    if (access.isEmpty())
        return false;
    // Rights added after a user's string was written are not yet in it.
    if (index >= access.size())
        return true;
    // Only the known grants allow; a damaged character does not.
    const QChar right = access.at(index);
    return right == QLatin1Char('a') || right == QLatin1Char('i');
}

bool UserAccessService::accessTo(const QString& action) const
{
    const auto found = m_actions.constFind(action);
    if (found == m_actions.cend()) {
        writeLog(logText("[USERACCESS] op=check status=unknown action=", action), kSourceFile,
                 QStringLiteral("UserAccessService::accessTo"), __LINE__, LogLevel::Critical);
        return false;
    }
    return actionAllowed(*found, currentAccess());
}

bool UserAccessService::accessTo(int index) const
{
    // The reverse lookup gives an empty name for a number that is not an action, so a view's
    // number such as 3 is refused here even if the user holds that right.
    if (m_actions.key(index, QString()).isEmpty()) {
        writeLog(logText("[USERACCESS] op=check status=unknown action=", index), kSourceFile,
                 QStringLiteral("UserAccessService::accessTo"), __LINE__, LogLevel::Critical);
        return false;
    }
    return actionAllowed(index, currentAccess());
}

bool UserAccessService::viewAllowed(int index) const
{
    // Stricter than actionAllowed: a position past the end of the string refuses, and so does 'i',
    // since views have no confirmation step.
    const QString access = currentAccess();
    return index < access.size() && access.at(index) == QLatin1Char('a');
}

bool UserAccessService::viewTo(const QString& view) const
{
    const auto found = m_views.constFind(view);
    if (found == m_views.cend()) {
        writeLog(logText("[USERACCESS] op=viewCheck status=unknown view=", view), kSourceFile,
                 QStringLiteral("UserAccessService::viewTo"), __LINE__, LogLevel::Critical);
        return false;
    }
    return viewAllowed(*found);
}

bool UserAccessService::viewTo(int index) const
{
    if (m_views.key(index, QString()).isEmpty()) {
        writeLog(logText("[USERACCESS] op=viewCheck status=unknown view=", index), kSourceFile,
                 QStringLiteral("UserAccessService::viewTo"), __LINE__, LogLevel::Critical);
        return false;
    }
    return viewAllowed(index);
}

// The strictest right wins. With the string "aix", indexes 0 and 1 need confirmation, while 1 and
// 2 are denied; this is why an 'i' does not end the loop, as a later index may still deny.
UserAccessService::Outcome UserAccessService::evaluate(const QList<int>& indexes, const QString& access)
{
    Outcome outcome = Outcome::Granted;
    for (int index : indexes) {
        // A position outside the string is passed over and so counts as granted. An empty string
        // would therefore grant everything, which is why callers turn it away before they get
        // here.
        if (index < 0 || index >= access.size())
            continue;
        const QChar right = access.at(index);
        if (right == QLatin1Char('i'))
            outcome = Outcome::ConfirmationNeeded;
        else if (right != QLatin1Char('a'))
            return Outcome::Denied;
    }
    return outcome;
}

void UserAccessService::startCheck(std::unique_ptr<AccessRequest> request, const QString& access)
{
    // The serial lets a timer that fires late tell its own request from one that has since taken
    // its place.
    request->serial = m_nextSerial++;
    m_pending = std::move(request); // the one replaced, if still open, ends cancelled
    switch (evaluate(m_pending->indexes, access)) {
    case Outcome::Granted:
        m_pending->grant();
        break;
    case Outcome::Denied:
        m_pending->deny(AppException());
        break;
    // Only this outcome leaves the request open after the call; the other two answer it right
    // away.
    case Outcome::ConfirmationNeeded:
        askForConfirmation();
        break;
    }
}

QFuture<void> UserAccessService::can(const QStringList& actions)
{
    QMutexLocker locker(&m_mutex);
    // Read once, so all the actions of the call are judged against the same string.
    const QString access = currentAccess();
    const QString name = actions.join(QStringLiteral(", "));

    QList<int> indexes;
    for (const QString& action : actions) {
        const auto found = m_actions.constFind(action);
        if (found == m_actions.cend()) {
            writeLog(logText("[USERACCESS] op=check status=unknown action=", action), kSourceFile,
                     QStringLiteral("UserAccessService::can"), __LINE__, LogLevel::Critical);
            // One unknown name fails the whole list, whatever rights the user has for the others.
            return failedCheck();
        }
        indexes.append(*found);
    }
    if (access.isEmpty()) {
        writeLog(logText("[USERACCESS] op=check status=unknown access=", name), kSourceFile,
                 QStringLiteral("UserAccessService::can"), __LINE__, LogLevel::Critical);
        return failedCheck();
    }

    auto request = std::make_unique<AccessRequest>(name, indexes, QJSValue(), true);
    // Taken before the move, after which request is null. The check may already be decided when
    // this future is returned.
    const QFuture<void> future = request->future();
    startCheck(std::move(request), access);
    return future;
}

QFuture<void> UserAccessService::can(const QString& action)
{
    return can(QStringList{action});
}

void UserAccessService::can(QString action, QJSValue cb)
{
    QMutexLocker locker(&m_mutex);
    const QString access = currentAccess();
    const auto found = m_actions.constFind(action);
    if (found == m_actions.cend()) {
        if (cb.isCallable())
            cb.call({QJSValue(true)});
        writeLog(logText("[USERACCESS] op=check status=unknown action=", action), kSourceFile,
                 QStringLiteral("UserAccessService::can"), __LINE__, LogLevel::Critical);
        return;
    }
    // Without this test the empty string would reach evaluate and be granted. The callback
    // receives the refusal as text.
    if (access.isEmpty()) {
        writeLog(logText("[USERACCESS] op=check status=unknown access=", action), kSourceFile,
                 QStringLiteral("UserAccessService::can"), __LINE__, LogLevel::Critical);
        if (cb.isCallable())
            cb.call({QJSValue(tr("Доступ не определен"))});
        return;
    }

    startCheck(std::make_unique<AccessRequest>(action, QList<int>{*found}, cb, false), access);
}

void UserAccessService::askForConfirmation()
{
    // A check that waits for a PIN nobody can give would hold its caller for good
    // (actions wait on pool threads): without a PIN dialog it is refused at once,
    // and an unanswered one is refused when the wait runs out.
    if (!isSignalConnected(QMetaMethod::fromSignal(&UserAccessService::requestAccess))) {
        writeLog(logText("[USERACCESS] op=confirm status=refused reason=no_pin_dialog action=", m_pending->name),
                 kSourceFile, QStringLiteral("UserAccessService::can"), __LINE__, LogLevel::Warning);
        const QString message = tr("Нужно подтверждение");
        m_pending->deny(TextException(message, tr("Действие требует подтверждения PIN-кодом другого сотрудника")),
                        message);
        return;
    }

    // Copied before the signal goes out, so the timer stays tied to this request and this timeout
    // whatever happens in the listeners.
    const quint64 serial = m_pending->serial;
    const std::chrono::milliseconds timeout = m_confirmationTimeout;
    emit requestAccess();
    auto startTimer = [this, serial, timeout] {
        QTimer::singleShot(timeout, this, [this, serial] { expireConfirmation(serial); });
    };
    // A timer needs a running event loop, which a pool thread may lack. From another thread the
    // start is therefore queued to the thread the service lives in, and the wait begins when that
    // thread gets to it.
    if (QThread::currentThread() == thread())
        startTimer();
    else
        QMetaObject::invokeMethod(this, startTimer, Qt::QueuedConnection);
}

void UserAccessService::expireConfirmation(quint64 serial)
{
    QMutexLocker locker(&m_mutex);
    // If request 4 was replaced by request 5, the timer of 4 finds another serial and leaves 5
    // alone. A request already answered is not denied afterwards.
    if (!m_pending || m_pending->serial != serial || m_pending->resolved)
        return;
    writeLog(logText("[USERACCESS] op=confirm status=timeout action=", m_pending->name), kSourceFile,
             QStringLiteral("UserAccessService::expireConfirmation"), __LINE__, LogLevel::Warning);
    const QString message = tr("Время подтверждения истекло");
    m_pending->deny(TextException(message, tr("PIN-код другого сотрудника не был введён")), message);
}

bool UserAccessService::pinCodeAccess(const QString& pin)
{
    QMutexLocker locker(&m_mutex);
    // Once a check has its answer there is nothing left to confirm.
    if (!m_pending || m_pending->resolved)
        return false;

    // The PIN names the confirming user, whose own access string is then judged; the logged-in
    // user does not change.
    const User confirming = m_userModel->userByPin(pin);
    if (confirming.isValid()) {
        QString text;
        QDebug(&text).nospace() << "[USERACCESS] op=impersonate user=" << confirming.firstname << " "
                                << confirming.lastname;
        writeLog(text, kSourceFile, QStringLiteral("UserAccessService::pinCodeAccess"), __LINE__, LogLevel::Debug);
        // The confirming user needs 'a' for each listed position within the string; an 'i' there
        // yields ConfirmationNeeded and does not confirm. The empty string is tested first because
        // evaluate would grant it.
        if (!confirming.access.isEmpty()
            && evaluate(m_pending->indexes, confirming.access) == Outcome::Granted) {
            writeLog(logText("[USERACCESS] op=impersonate result=grant action=", m_pending->name), kSourceFile,
                     QStringLiteral("UserAccessService::pinCodeAccess"), __LINE__, LogLevel::Debug);
            m_pending->grant();
            return true;
        }
    }

    // Reached both for a PIN that matches no valid user and for a user who lacks the right, so
    // either one counts as a failed attempt.
    writeLog(logText("[USERACCESS] op=impersonate result=deny action=", m_pending->name), kSourceFile,
             QStringLiteral("UserAccessService::pinCodeAccess"), __LINE__, LogLevel::Warning);
    // Guessing PINs one after another ends the confirmation.
    if (++m_pending->failedPins >= kMaxPinAttempts) {
        // The count belongs to the request and is raised before the comparison, so the attempt
        // that reaches kMaxPinAttempts is itself the one that ends it.
        const QString message = tr("Превышено число попыток ввода PIN-кода");
        m_pending->deny(TextException(message, QString()), message);
    }
    return false;
}

void UserAccessService::reject()
{
    // The request object stays in m_pending after it is cancelled, until the next check replaces
    // it.
    QMutexLocker locker(&m_mutex);
    if (m_pending)
        m_pending->cancel();
}
