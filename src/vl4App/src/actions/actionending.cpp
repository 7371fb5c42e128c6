#include "actions/actionending.h"

#include "actions/orderdangerousoperationexception.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>

ActionFailure ActionFailure::current()
{
    ActionFailure failure;
    try {
        throw;
    } catch (const OrderDangerousOperationException &) {
        failure.backedOut = true;
    } catch (const AppException &e) {
        failure.message = e.message();
        failure.description = e.description();
    } catch (...) {
        failure.message = QCoreApplication::translate("IAction", "Не удалось выполнить действие");
    }
    return failure;
}

ActionFailure ActionFailure::backOut()
{
    ActionFailure failure;
    failure.backedOut = true;
    return failure;
}

void PageLeaving::watch(MenuPage *page, QObject *owner)
{
    if (page)
        QObject::connect(page, &MenuPage::pageLeft, owner, [this]() { m_left = true; });
}

void SigningOut::watch(const AppEnv *env, QObject *owner)
{
    if (!env)
        return;
    // A new revision of the same employee's row (his rights edited) is still he; an employee signed in again after the
    // lock comes after his sign-out, which has been noted by then.
    const int employee = env->user.get().id;
    QObject::connect(&env->user, &PrivateEnvVariable::changed, owner, [env, employee, signedOut = m_signedOut]() {
        if (env->user.get().id != employee)
            signedOut->store(true);
    });
}
