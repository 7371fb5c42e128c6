#include "actions/actionending.h"

#include "actions/orderdangerousoperationexception.h"
#include "pages/menu/menupage.h"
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
