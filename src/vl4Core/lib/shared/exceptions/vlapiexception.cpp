#include "shared/exceptions/vlapiexception.h"

#include <QJsonValue>

namespace {

int bodyCode(const QJsonObject &body)
{
    const QJsonValue code = body.value(QLatin1String("code"));
    return code.isDouble() ? code.toInt() : 0;
}

} // namespace

VLAPIException::VLAPIException(int code, const QJsonObject &body, int httpStatus)
    : NetworkException(code, httpStatus, body), m_body(body)
{
}

VLAPIException::~VLAPIException() = default;

void VLAPIException::raise() const
{
    throw *this;
}

VLAPIException *VLAPIException::clone() const
{
    return new VLAPIException(*this);
}

QString VLAPIException::message() const
{
    switch (bodyCode(m_body)) {
    case 1001: return tr("Требуется uuid");
    case 1002: return tr("Запрос на регистрацию уже отправлен");
    case 1004: return tr("X-App требуется в заголовке");
    case 1005: return tr("X-Version-Name требуется в заголовке");
    case 1006: return tr("X-Version-Code требуется в заголовке");
    case 1007: return tr("Версия программы устарела, обновите программу");
    case 1010: return tr("Точка продаж неактивна");
    case 1011: return tr("Терминал отключён");
    case 1003:
    case 1008:
    case 1009: return tr("Терминал с таким uuid уже зарегистрирован в системе");
    default: break;
    }
    const QJsonValue text = m_body.value(QLatin1String("message"));
    if (httpStatus() == 422 && text.isString())
        return text.toString();
    if (isRejected())
        return tr("Терминал отключён или не зарегистрирован");
    return NetworkException::messageForCode(code(), httpStatus());
}

QString VLAPIException::description() const
{
    const QJsonValue text = m_body.value(QLatin1String("message"));
    return text.isString() ? text.toString() : QString();
}

int VLAPIException::apiCode() const
{
    if (m_body.value(QLatin1String("code")).isNull())
        return 500;
    return bodyCode(m_body);
}

bool VLAPIException::isApiError() const
{
    const QJsonValue code = m_body.value(QLatin1String("code"));
    return code.isDouble() && code.toDouble() > 1000;
}

bool VLAPIException::isRejected() const
{
    const int status = httpStatus();
    return isApiError() || status == 401 || status == 403 || status == 422;
}
