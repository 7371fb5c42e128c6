#include "actions/iaction.h"

#include "pages/pageservices.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariant>

IAction::IAction(IAppCore *core, const AppEnv *env, const Pages &, const PageServices &services, QObject *root)
    : QObject(nullptr), logicService(services.logicService), businessAccessService(services.businessAccessService),
      userAccessService(services.userAccessService), core(core), env(env), root(root)
{
}

void IAction::showStatus(const QString &title, const QString &text, bool isError) const
{
    if (!root)
        return;
    QPointer<QObject> target(root);
    QMetaObject::invokeMethod(
        root,
        [target, title, text, isError]() {
            if (!target)
                return;
            QObject *dialog = target->findChild<QObject *>(QStringLiteral("main.status_dialog"));
            if (!dialog)
                return;
            QMetaObject::invokeMethod(dialog, "show", Q_ARG(QVariant, QVariant(title)), Q_ARG(QVariant, QVariant(text)),
                                      Q_ARG(QVariant, QVariant(isError)));
        },
        Qt::QueuedConnection);
}
