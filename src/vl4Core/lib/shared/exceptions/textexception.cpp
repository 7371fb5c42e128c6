#include "shared/exceptions/textexception.h"

TextException::TextException(const QString &message, const QString &description)
    : m_message(message), m_description(description)
{
}

TextException::~TextException() = default;

void TextException::raise() const
{
    throw *this;
}

TextException *TextException::clone() const
{
    return new TextException(*this);
}

QString TextException::message() const
{
    return m_message;
}

QString TextException::description() const
{
    return m_description;
}
