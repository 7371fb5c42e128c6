#include "shared/markirovkaparser.h"

#include <QString>

#include <cmath>

namespace {

constexpr char kGroupSeparator = 0x1D;
const QByteArray kEscapedSeparator = QByteArrayLiteral("\\u001d");
constexpr qsizetype kGtinLength = 14;

// The alphabet of the base-80 digits, value 0 first.
const QByteArray kBase80Alphabet = QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                     "abcdefghijklmnopqrstuvwxyz"
                                                     "0123456789"
                                                     "!\"%&'*+-./_,:;=<>?");

} // namespace

MarkirovkaParser::MarkirovkaParser(const QByteArray &code)
    : m_raw(code.trimmed())
{
    // A scanner may send the leading separator of a GS1 code (FNC1) as a byte of its own.
    const QByteArray body = m_raw.startsWith(kGroupSeparator) ? m_raw.mid(1) : m_raw;
    if (body.startsWith("01") && body.size() >= 2 + kGtinLength && isDigits(body.mid(2, kGtinLength))) {
        m_gtin = body.mid(2, kGtinLength);
        const QByteArray rest = body.mid(2 + kGtinLength);
        if (rest.startsWith("21")) {
            const qsizetype separator = rest.indexOf(kGroupSeparator);
            if (separator < 0) {
                m_serial = rest.mid(2);
            } else {
                m_serial = rest.mid(2, separator - 2);
                m_tail = rest.mid(separator + 1);
            }
        }
    } else if (m_raw.size() > kGtinLength) {
        m_gtin = m_raw.left(kGtinLength);
        m_serial = m_raw.mid(kGtinLength);
    } else {
        m_gtin = m_raw;
    }
    m_gtinWithoutZeros = stripLeadingZeros(m_gtin);
}

QByteArray MarkirovkaParser::productCode() const
{
    return m_gtin.size() >= 7 ? m_gtin.mid(2, 5) : QByteArray();
}

double MarkirovkaParser::weight() const
{
    QByteArray code = m_raw;
    const qsizetype carriageReturn = code.indexOf('\r');
    if (carriageReturn >= 0)
        code.remove(carriageReturn, 1);
    // Too short to carry weight digits and a check digit: no weight rather than a guess.
    if (code.size() < 6)
        return 0.0;
    QString digits = QString::fromUtf8(code.right(6));
    digits.chop(1);
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    bool ok = false;
    const double grams = digits.toDouble(&ok);
    return ok && std::isfinite(grams) ? grams / 1000.0 : 0.0;
}

bool MarkirovkaParser::matches(const QByteArray &other) const
{
    const MarkirovkaParser parsed(other);
    // An empty code names no product, nor does a weight code too short to carry one.
    if (m_raw.isEmpty() || parsed.m_raw.isEmpty())
        return false;
    if (isWeightCode() && parsed.isWeightCode())
        return !productCode().isEmpty() && productCode() == parsed.productCode();
    if (!isWeightCode() && !parsed.isWeightCode())
        return m_gtinWithoutZeros == parsed.m_gtinWithoutZeros;
    return false;
}

QByteArray MarkirovkaParser::escapeGroupSeparator(const QByteArray &code)
{
    QByteArray escaped = code;
    return escaped.replace(kGroupSeparator, kEscapedSeparator);
}

bool MarkirovkaParser::hasGroupSeparator() const
{
    return m_raw.contains(kGroupSeparator) || m_raw.contains(kEscapedSeparator);
}

QByteArray MarkirovkaParser::identityPart(const QByteArray &code)
{
    const qsizetype separator = code.indexOf(kGroupSeparator);
    if (separator >= 0)
        return code.left(separator);
    return code.size() > 21 ? code.left(21) : QByteArray();
}

int MarkirovkaParser::base80Number() const
{
    if (m_raw.size() < 25)
        return -1;
    const QByteArray digits = m_raw.mid(21, 4);
    double number = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype value = kBase80Alphabet.indexOf(digits.at(i));
        number = int(number + double(value) * std::pow(80.0, double(3 - i)));
    }
    return int(number);
}

bool MarkirovkaParser::isDigits(const QByteArray &bytes)
{
    for (const char byte : bytes)
        if (byte < '0' || byte > '9')
            return false;
    return true;
}

QByteArray MarkirovkaParser::stripLeadingZeros(const QByteArray &gtin)
{
    qsizetype i = 0;
    while (i + 1 < gtin.size() && gtin.at(i) == '0')
        ++i;
    return gtin.mid(i);
}
