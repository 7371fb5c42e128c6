#include "actions/actionending.h"

#include "actions/orderdangerousoperationexception.h"
#include "pages/menu/menupage.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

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

namespace {

QHash<const QObject *, QPointer<QObject>> &claims()
{
    static QHash<const QObject *, QPointer<QObject>> holders;
    return holders;
}

} // namespace

void DialogClaim::claim(const QObject *binding, const QObject *action)
{
    claims().insert(binding, QPointer<QObject>(const_cast<QObject *>(action)));
}

bool DialogClaim::holds(const QObject *binding, const QObject *action)
{
    const QPointer<QObject> holder = claims().value(binding);
    return holder && holder == action;
}

void DialogClaim::release(const QObject *binding, const QObject *action)
{
    if (holds(binding, action))
        claims().remove(binding);
}

void PageLeaving::watch(MenuPage *page, QObject *owner)
{
    if (page)
        QObject::connect(page, &MenuPage::pageLeft, owner, [this]() { m_left = true; });
}
