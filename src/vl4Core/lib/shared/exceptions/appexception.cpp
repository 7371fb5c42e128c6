#include "shared/exceptions/appexception.h"

AppException::~AppException() = default;

void AppException::raise() const
{
    throw *this;
}

AppException *AppException::clone() const
{
    return new AppException(*this);
}

QString AppException::message() const
{
    return tr("Неизвестная ошибка");
}

QString AppException::description() const
{
    return {};
}
