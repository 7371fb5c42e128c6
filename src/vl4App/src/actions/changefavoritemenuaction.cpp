#include "actions/changefavoritemenuaction.h"

#include "appcore/iappcore.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/exceptions/appexception.h"

ChangeFavoriteMenuAction::ChangeFavoriteMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                   const Pages &pages, const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), m_args(args)
{
}

void ChangeFavoriteMenuAction::end(const ActionFailure &failure)
{
    if (!failure.backedOut)
        showStatus(failure.message, failure.description);
    m_result.finish();
}

QFuture<void> ChangeFavoriteMenuAction::run()
{
    m_result.start();
    QFuture<void> granted = userAccessService ? userAccessService->can(QStringLiteral("edit_menu"))
                                              : QtFuture::makeExceptionalFuture(AppException());
    whenSettled(
        granted, this,
        [this]() {
            whenSettled(
                core->dispatch(QStringLiteral("change_favorite_menu_flow"), m_args), this,
                [this](const FlowResult &) { m_result.finish(); },
                [this](const ActionFailure &failure) { end(failure); });
        },
        [this](const ActionFailure &failure) { end(failure); });
    return m_result.future();
}
