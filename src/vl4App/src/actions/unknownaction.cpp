#include "actions/unknownaction.h"

#include <QFuture>

QFuture<void> UnknownAction::run()
{
    showStatus(tr("Неизвестное действие"), tr("Внутренная ошибка приложения"));
    return QtFuture::makeReadyFuture();
}
