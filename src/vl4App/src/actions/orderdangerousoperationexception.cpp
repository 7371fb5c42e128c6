#include "actions/orderdangerousoperationexception.h"

OrderDangerousOperationException::OrderDangerousOperationException(const QString &description)
    : m_description(description)
{
}

OrderDangerousOperationException::~OrderDangerousOperationException() = default;

void OrderDangerousOperationException::raise() const
{
    throw *this;
}

OrderDangerousOperationException *OrderDangerousOperationException::clone() const
{
    return new OrderDangerousOperationException(*this);
}

QString OrderDangerousOperationException::message() const
{
    return tr("Закрытие диалога");
}

QString OrderDangerousOperationException::description() const
{
    return m_description;
}
