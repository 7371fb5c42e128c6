#include "actions/changeparameterorderaction.h"

#include "appcore/iappcore.h"
#include "pages/menu/menupage.h"
#include "shared/alivecontinuation.h"

namespace {

// Only the table and the comment change here: the order, its status, author and client have
// actions of their own.
QJsonObject parameters(const QJsonObject &args)
{
    QJsonObject out;
    for (const char *key : {"table_uuid", "comment", "clear_comment"}) {
        const QString name = QString::fromLatin1(key);
        if (args.contains(name))
            out.insert(name, args.value(name));
    }
    return out;
}

} // namespace

ChangeParameterOrderAction::ChangeParameterOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                       const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_args(parameters(args)), m_menuPage(pages.menuPage)
{
}

QFuture<void> ChangeParameterOrderAction::run()
{
    return runMenuEdit(m_menuPage, QStringLiteral("change_parameters_order_flow"), m_args, EditLock::Panel);
}
