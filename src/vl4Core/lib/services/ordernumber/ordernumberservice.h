#pragma once

#include "models/entity/order.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>

#include <atomic>
#include <optional>
#include <shared_mutex>

class AppEnv;
class LogicService;

namespace LocalSync {

class SyncLink;

// How this terminal takes part in LAN synchronisation: 0 off, 1 the point's hub, 2 a link to the hub.
quint8 localSyncRole(const AppEnv *env);

// The condition (without "WHERE") on table sync that selects the changes this terminal still has to
// deliver in the given LAN sync role (0 off, 1 hub, 2 link): the hub uploads every undelivered row,
// any other terminal only its own.
QString unsentChangesCondition(quint8 role);

} // namespace LocalSync

// Hands out the display numbers of new orders so that the terminals of one point never give one number
// twice: while this terminal is linked to the hub the hub gives them, otherwise they are issued here
// from the list of numbers issued so far (configuration key "order-numbers").
class OrderNumberService : public QObject
{
    Q_OBJECT
public:
    // How long a number is waited for from the hub before it is derived from the local orders.
    static constexpr int DefaultHubWaitMs = 10000;

    OrderNumberService(AppEnv *env, LogicService *logic, QObject *parent = nullptr);

    // The display number of the order. Blocks: call it off the link's thread (flows run on the pool).
    // Throws TextException (closed shift, the hub's refusal) and the failures of the SQL layer.
    QString orderNumber(const QString &orderUuid, const QString &shiftUuid);

    // Once this returns, no question is being handed to the previous link any more, so the caller may
    // destroy it.
    void setLink(LocalSync::SyncLink *link);
    void setHubWaitMs(int ms);

    // Waits until every list handed to onOrdersNumbered so far is noted.
    void waitForNotes();

public slots:
    // Notes the numbers that links gave to orders which reached the hub, so that the next one follows.
    // Returns at once: the list is noted on a thread of its own, never on the caller's (a busy database
    // must not hold the screen for its time-out).
    void onOrdersNumbered(const QList<Order> &orders);

private:
    struct IssuedNumber
    {
        QString order_uuid;
        QString number;
    };
    struct IssuedNumbers
    {
        QString scope;
        QList<IssuedNumber> issued;
    };

    // The hub's number; nullopt when no link is set by the time the question would be handed over.
    std::optional<QString> askHub(const QString &orderUuid, const QString &shiftUuid);
    QString issueLocally(const QString &orderUuid, const QString &shiftUuid);
    QString numberFromDatabase(const QString &shiftUuid);
    QString previousNumber(const IssuedNumbers &list, const QString &shiftUuid);
    QString maxNumberInDatabase(const QString &shiftUuid);
    QString scopeFor(const QString &shiftUuid) const;
    QString mode() const;
    void noteNumbers(const QList<Order> &orders);
    IssuedNumbers loadIssued() const;
    void saveIssued(const IssuedNumbers &list) const;

    AppEnv *env;
    LogicService *logic;
    // Guards the hand-over of a question to the link against the link being replaced and destroyed.
    std::shared_mutex linkLock;
    LocalSync::SyncLink *link = nullptr;
    std::atomic<int> hubWaitMs{DefaultHubWaitMs};
    QMutex mutex;
    // One thread that notes the numbers of the links in the order they came; last, so that it is
    // emptied before anything it uses goes away.
    QThreadPool notePool;
};

// The value of a display number: its ASCII digits read as a signed 32-bit number, 0 when none or too big.
qint32 orderNumberValue(const QString &number);
// The number after the previous one; with loop, 100 (or more) is followed by 1.
QString nextOrderNumber(const QString &previous, bool loop);
// Whether the candidate comes after the reference; with loop, within the 50 numbers that follow it.
bool isNumberAhead(const QString &candidate, const QString &reference, bool loop);
