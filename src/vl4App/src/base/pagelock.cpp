#include "base/pagelock.h"

#include "appcore/iappcore.h"
#include "flows/qmlflowcall.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <atomic>

namespace {

void log(const QString &text, const char *function, int line, int level = LogLevel::Debug)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, level);
}

} // namespace

// The hold as its copies share it. Its end is handed to the lock on the lock's thread through the
// application object, which outlives the lock, whichever thread lets the hold go.
struct PageLock::Hold::Ticket
{
    QPointer<PageLock> lock;
    quint64 id = 0;
    std::atomic_bool ended{false};

    void end()
    {
        if (ended.exchange(true))
            return;
        QObject *app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(app, [lock = lock, id = id]() {
            if (lock)
                lock->end(id, false);
        });
    }

    ~Ticket() { end(); }
};

void PageLock::Hold::release() const
{
    if (m_ticket)
        m_ticket->end();
}

bool PageLock::Hold::isActive() const
{
    return m_ticket && !m_ticket->ended && m_ticket->lock && m_ticket->lock->m_holds.contains(m_ticket->id);
}

PageLock::PageLock(IAppCore *core, QObject *parent) : QObject(parent), m_core(core) {}

PageLock::Hold PageLock::hold()
{
    const quint64 id = m_nextId++;
    Hold held;
    held.m_ticket = std::make_shared<Hold::Ticket>();
    held.m_ticket->lock = this;
    held.m_ticket->id = id;
    const bool wasHeld = isHeld();
    m_holds.insert(id);
    QTimer::singleShot(m_deadlineMs, this, [this, id]() { end(id, true); });
    if (!wasHeld)
        announce();
    return held;
}

void PageLock::end(quint64 id, bool timedOut)
{
    if (!m_holds.remove(id))
        return;
    if (timedOut)
        log(QStringLiteral("[PAGE][LOCK] op=hold status=timeout ms=%1").arg(m_deadlineMs), "PageLock::end", __LINE__,
            LogLevel::Warning);
    if (!isHeld())
        announce();
}

void PageLock::endAll()
{
    m_ownHold = Hold();
    if (m_holds.isEmpty())
        return;
    m_holds.clear();
    announce();
}

void PageLock::announce()
{
    if (!m_quiet)
        emit heldChanged();
}

void PageLock::setHeld(bool held)
{
    m_quiet = true;
    if (!held)
        endAll();
    else if (!m_ownHold.isActive())
        m_ownHold = hold();
    m_quiet = false;
    emit heldChanged();
}

void PageLock::leave()
{
    ++m_visit;
    endAll();
}

void PageLock::dispatch(const QString &name, const QJsonObject &args, const QJSValue &cb)
{
    answerOnce(m_core ? m_core->dispatch(name, args) : QtFuture::makeExceptionalFuture<FlowResult>(AppException()),
               name, cb);
}

void PageLock::remoteDispatch(const QString &name, const QJsonObject &args, const QJSValue &cb)
{
    answerOnce(m_core ? m_core->dispatchOnHub(name, args)
                      : QtFuture::makeExceptionalFuture<FlowResult>(AppException()),
               name, cb);
}

void PageLock::answerOnce(QFuture<FlowResult> work, const QString &name, const QJSValue &cb)
{
    const quint64 visit = m_visit;
    const std::shared_ptr<QJSValue> callback = QmlFlowCall::holdOnGuiThread(cb);
    const auto answer = [this, visit, name, callback](const QJSValueList &values) {
        if (visit != m_visit) {
            QString dropped;
            QDebug(&dropped).nospace() << "[PAGE][LOCK] op=answer name=" << name << " status=dropped";
            log(dropped, "PageLock::answerOnce", __LINE__);
            return;
        }
        if (callback->isCallable())
            callback->call(values);
    };
    // The hold goes with the step: let go when the step is taken, or dropped untaken when the work is
    // cancelled or the lock is gone.
    const Hold held = hold();
    onCanceledWhileAlive(thenWhileAlive(work, this,
                   [answer, held](QFuture<FlowResult> ended) {
                       held.release();
                       FlowResult result;
                       try {
                           result = ended.result();
                       } catch (const AppException &e) {
                           answer({QJSValue(e.message()), QJSValue(e.description())});
                           return;
                       } catch (...) {
                           answer({QJSValue(AppException().message()), QJSValue(QString())});
                           return;
                       }
                       // The flow's own values, as a view's callback of a dispatched flow gets them.
                       answer(result.result().isEmpty() ? QJSValueList{QJSValue(QString()), QJSValue(QString())}
                                                        : result.result());
                   }), this, [answer]() { answer({QJSValue(AppException().message()), QJSValue(QString())}); });
}
