#include "actions/actionfactory.h"

#include "actions/unknownaction.h"

QHash<QString, ActionCreator> &ActionFactory::registry()
{
    static QHash<QString, ActionCreator> creators;
    return creators;
}

IAction *ActionFactory::create(const QString &name, const QJsonObject &args, IAppCore *core, const AppEnv *env,
                               const Pages &pages, const PageServices &services, QObject *root)
{
    const auto creator = registry().constFind(name);
    if (creator == registry().constEnd())
        return new UnknownAction();
    return (*creator)(ActionContext{args, core, env, &pages, &services, root});
}
