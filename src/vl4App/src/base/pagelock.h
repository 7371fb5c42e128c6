#pragma once

#include "flows/flowresult.h"

#include <QFuture>
#include <QJSValue>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>

#include <memory>

class IAppCore;

// The switch that keeps the waiter's touches off a page (or a part of one) while work runs on its
// behalf. Every hold ends by itself: when its holder lets go or goes, when the lock's deadline
// passes, or when the page is left or shown again; the page takes touches again once no hold is
// left. So a flow that never answers, a hub that stays silent or an action that ends on a road
// nobody foresaw never leaves the waiter on a dead screen.
//
//     PageLock::Hold hold = page->pageLock()->hold();   // the page is held
//     ...                                               // hold.release(), or the last copy goes
//
// Views run their own flows and hub requests through dispatch() and remoteDispatch(), which hold the
// page until the answer and hand that answer to the view once. GUI thread, except that a hold may be
// let go (and its last copy may go) on any thread.
class PageLock : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool held READ isHeld NOTIFY heldChanged FINAL)
public:
    // Long enough for any local flow and for a hub request with its own deadline: a hold still on
    // after that has lost its holder.
    static constexpr int DefaultDeadlineMs = 60000;

    explicit PageLock(IAppCore *core = nullptr, QObject *parent = nullptr);
    // A lock that goes announces nothing more: its page goes with it.
    ~PageLock() override { m_quiet = true; }

    // One hold on the page; copies share it. It ends at release(), when its last copy goes, at the
    // lock's deadline or when the page is left, whichever comes first; ending it again does nothing.
    class Hold
    {
    public:
        void release() const;
        bool isActive() const;

    private:
        friend class PageLock;
        struct Ticket;
        std::shared_ptr<Ticket> m_ticket;
    };

    Hold hold();
    bool isHeld() const { return !m_holds.isEmpty(); }
    // The page's own switch, written by its view or by older callers: holding takes one hold that
    // lasts until it is let go; letting go ends every hold, as a page shown again does. Every write
    // is announced once, also one that changes nothing.
    void setHeld(bool held);
    // Every hold ends, and no answer of work run through dispatch() or remoteDispatch() before now
    // reaches the view any more: the page was left.
    void leave();
    void setDeadline(int ms) { m_deadlineMs = ms; }
    int deadline() const { return m_deadlineMs; }

    // The flow on this terminal (dispatch) or on the hub (remoteDispatch) with the page held until it
    // answers: the hold ends first, then cb(message, description) is called once with the answer (the
    // flow's own values for success, two empty texts when it has none), unless the page was left
    // meanwhile. A hub request ends at the latest at the core's deadline for the hub.
    Q_INVOKABLE void dispatch(const QString &name, const QJsonObject &args, const QJSValue &cb = QJSValue());
    Q_INVOKABLE void remoteDispatch(const QString &name, const QJsonObject &args, const QJSValue &cb = QJSValue());

signals:
    void heldChanged();

private:
    void end(quint64 id, bool timedOut);
    void endAll();
    void announce();
    void answerOnce(QFuture<FlowResult> work, const QString &name, const QJSValue &cb);

    IAppCore *m_core;
    QSet<quint64> m_holds;
    quint64 m_nextId = 1;
    // Counts the times the page was left; an answer of an earlier visit is not shown.
    quint64 m_visit = 0;
    Hold m_ownHold;
    int m_deadlineMs = DefaultDeadlineMs;
    bool m_quiet = false;
};
