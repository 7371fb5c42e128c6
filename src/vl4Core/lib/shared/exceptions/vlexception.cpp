#include "shared/exceptions/vlexception.h"

VLException::VLException(int code) : m_code(code) {}

VLException::~VLException() = default;

void VLException::raise() const
{
    throw *this;
}

VLException *VLException::clone() const
{
    return new VLException(*this);
}

QString VLException::message() const
{
    switch (m_code) {
    case 0: return tr("Не удалось найти строку");
    case 1: return tr("Смена на ККТ превысила 24 часа");
    case 3: return tr("ККТ не выбран");
    case 4: return tr("Ошибка ККТ");
    default: return tr("Неизвестная бизнес ошибка");
    }
}

QString VLException::description() const
{
    return m_code == 1 ? tr("Закройте смену") : QString();
}

int VLException::code() const
{
    return m_code;
}
