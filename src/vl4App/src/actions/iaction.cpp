#include "actions/iaction.h"

#include "pages/pageservices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

IAction::IAction(IAppCore *core, const AppEnv *env, const Pages &, const PageServices &services, QObject *root)
    : QObject(nullptr), logicService(services.logicService), businessAccessService(services.businessAccessService),
      userAccessService(services.userAccessService), core(core), env(env), root(root)
{
    m_signingOut.watch(env, this);
}

void IAction::showStatus(const QString &title, const QString &text, bool isError) const
{
    if (!root)
        return;
    QPointer<QObject> target(root);
    // Judged as the dialog would open: the lock may come while the status is on its way to the GUI thread.
    QMetaObject::invokeMethod(
        root,
        [target, waiter = m_signingOut, title, text, isError]() {
            if (!target || waiter.isSignedOut())
                return;
            QObject *dialog = target->findChild<QObject *>(QStringLiteral("main.status_dialog"));
            if (!dialog)
                return;
            QMetaObject::invokeMethod(dialog, "show", Q_ARG(QVariant, QVariant(title)), Q_ARG(QVariant, QVariant(text)),
                                      Q_ARG(QVariant, QVariant(isError)));
        },
        Qt::QueuedConnection);
}

void IAction::holdPage(PageLock *lock, bool held)
{
    QObject *app = QCoreApplication::instance();
    if (!lock || !app)
        return;
    // Taken on the GUI thread, where the action is deleted: an action gone by then took its holds with it.
    QPointer<IAction> self(this);
    QMetaObject::invokeMethod(app, [self, lock, held]() {
        if (!self)
            return;
        if (!held) {
            self->m_pageHolds.take(lock).release();
            return;
        }
        PageLock::Hold &hold = self->m_pageHolds[lock];
        if (!hold.isActive())
            hold = lock->hold();
    });
}
