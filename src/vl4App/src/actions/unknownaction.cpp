#include "actions/unknownaction.h"

#include "shared/exceptions/textexception.h"

#include <QFuture>

QFuture<void> UnknownAction::run()
{
    return QtFuture::makeExceptionalFuture(TextException(tr("Внутренная ошибка приложения"), tr("Неизвестное действие")));
}
