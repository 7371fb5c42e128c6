/*
 * Reads JSON in place, without building a document. The scanners take a position and the end of
 * the text and return the position after what they read, or nullptr both for malformed text and
 * for forms left to QJsonDocument, such as exponents, surrogate escapes or deep nesting.
 * readObject and readArray walk a container and hand each value to a callback, which moves past it
 * with skipValue or a reader of its own. Strings and numbers come back as views of the text, so
 * the buffer must outlive them; unescape, numberValue and wholeNumberValue turn them into values.
 */
#include "services/syncdb/local/jsontext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace LocalSync::JsonText {

namespace {

// Deeper than any message of the sync protocol nests.
constexpr int kMaxDepth = 32;
// Longer number literals may leave the range of a double, which QJsonDocument refuses as a whole.
constexpr qsizetype kMaxNumberLength = 40;

using Detail::skipSpace;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of the four hex digits at `at`; -1 when they are not four hex digits.
int hexUnit(const char *at)
{
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(at[i]);
        if (digit < 0)
            return -1;
        // Each digit shifts the earlier ones by four bits: "00e9" runs through 0, 0, 14 and ends
        // at 14 * 16 + 9 = 233. The four bytes are read without a length check, which is the
        // caller's duty.
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx, so only the top two bits are compared.
    return (byte & 0xC0) == 0x80;
}

// The end of the well-formed UTF-8 sequence that starts at `at` with a byte above 0x7F; nullptr for
// anything QJsonDocument would refuse (overlong forms, surrogates, values above U+10FFFF, cut short).
const char *skipMultiByte(const char *at, const char *end)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(at);
    const qsizetype left = end - at;
    const unsigned char lead = bytes[0];
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of plain ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(bytes[1]) ? at + 2 : nullptr;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(bytes[1]) || !isContinuation(bytes[2]))
            return nullptr;
        // After 0xE0 a second byte below 0xA0 would encode a value that fits in two bytes; after
        // 0xED one above 0x9F would encode a surrogate.
        if ((lead == 0xE0 && bytes[1] < 0xA0) || (lead == 0xED && bytes[1] > 0x9F))
            return nullptr;
        return at + 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(bytes[1]) || !isContinuation(bytes[2]) || !isContinuation(bytes[3]))
            return nullptr;
        // The same for four bytes: 0xF0 with less than 0x90 stays below U+10000, and 0xF4 with
        // more than 0x8F goes past U+10FFFF.
        if ((lead == 0xF0 && bytes[1] < 0x90) || (lead == 0xF4 && bytes[1] > 0x8F))
            return nullptr;
        return at + 4;
    }
    return nullptr;
}

// From just after an opening quote to the closing quote; nullptr for a string this reader leaves to
// QJsonDocument. Raw control characters other than NUL read there as themselves, and so here.
const char *scanString(const char *at, const char *end, bool *escaped)
{
    while (at < end) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '"')
            return at;
        if (byte == '\\') {
            *escaped = true;
            // A backslash as the last byte has no partner, and at[1] below would read past the
            // end.
            if (end - at < 2)
                return nullptr;
            switch (at[1]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                at += 2;
                continue;
            case 'u': {
                // The whole escape, backslash and u included, takes six bytes; hexUnit relies on
                // this check.
                if (end - at < 6)
                    return nullptr;
                const int unit = hexUnit(at + 2);
                // A surrogate QJsonDocument keeps as a lone code unit, or pairs with the next escape.
                if (unit < 0 || (unit >= 0xD800 && unit <= 0xDFFF))
                    return nullptr;
                at += 6;
                continue;
            }
            default:
                return nullptr;
            }
        }
        if (byte == 0)
            return nullptr;
        if (byte < 0x80) {
            ++at;
            continue;
        }
        at = skipMultiByte(at, end);
        if (!at)
            return nullptr;
    }
    // The text ended before a closing quote.
    return nullptr;
}

// A number as the JSON grammar writes it, without an exponent.
const char *scanNumber(const char *at, const char *end)
{
    const char *start = at;
    if (at < end && *at == '-')
        ++at;
    // A leading zero stands alone. For "012" the scan stops after the 0, and the container then
    // refuses the 1, where it expects a comma or its closing bracket.
    if (at < end && *at == '0') {
        ++at;
    } else {
        if (at >= end || *at < '1' || *at > '9')
            return nullptr;
        while (at < end && *at >= '0' && *at <= '9')
            ++at;
    }
    if (at < end && *at == '.') {
        ++at;
        if (at >= end || *at < '0' || *at > '9')
            return nullptr;
        while (at < end && *at >= '0' && *at <= '9')
            ++at;
    }
    if (at < end && (*at == 'e' || *at == 'E'))
        return nullptr;
    // The length counts the sign and the decimal point as well.
    if (at - start > kMaxNumberLength)
        return nullptr;
    return at;
}

const char *scanLiteral(const char *at, const char *end, QByteArrayView word)
{
    // What follows the word is not looked at: "nullx" passes here, and the caller stops at the x.
    if (end - at < word.size() || QByteArrayView(at, word.size()) != word)
        return nullptr;
    return at + word.size();
}

// Declared ahead because containers and values call each other.
const char *skipValueAt(const char *at, const char *end, int depth);

const char *skipContainer(const char *at, const char *end, int depth, bool object)
{
    // The outermost container has depth 0, so 32 nested ones pass and the 33rd is refused. This
    // also bounds the recursion on the stack.
    if (depth >= kMaxDepth)
        return nullptr;
    const char close = object ? '}' : ']';
    at = skipSpace(at + 1, end);
    // The closing bracket is accepted without a value only here, straight after the opening one.
    // After a comma a key or value is required, so "[1,]" is refused.
    if (at < end && *at == close)
        return at + 1;
    for (;;) {
        if (object) {
            if (at >= end || *at != '"')
                return nullptr;
            bool escaped = false;
            at = scanString(at + 1, end, &escaped);
            if (!at)
                return nullptr;
            at = skipSpace(at + 1, end);
            if (at >= end || *at != ':')
                return nullptr;
            ++at;
        }
        at = skipValueAt(at, end, depth + 1);
        if (!at)
            return nullptr;
        at = skipSpace(at, end);
        if (at >= end)
            return nullptr;
        if (*at == close)
            return at + 1;
        if (*at != ',')
            return nullptr;
        at = skipSpace(at + 1, end);
    }
}

// Reads the scalar at `at` (no white space before it); the end of it, or nullptr.
const char *scanScalar(const char *at, const char *end, Scalar *value)
{
    if (at >= end)
        return nullptr;
    switch (*at) {
    case '"': {
        bool escaped = false;
        const char *close = scanString(at + 1, end, &escaped);
        if (!close)
            return nullptr;
        *value = {Scalar::Kind::String, QByteArrayView(at + 1, close - at - 1), escaped};
        return close + 1;
    }
    case 'n':
        *value = {Scalar::Kind::Null, {}, false};
        // The kind is set before the word is compared, so the scalar means something only when the
        // result is not nullptr.
        return scanLiteral(at, end, "null");
    case 't':
        *value = {Scalar::Kind::True, {}, false};
        return scanLiteral(at, end, "true");
    case 'f':
        *value = {Scalar::Kind::False, {}, false};
        return scanLiteral(at, end, "false");
    // Whatever else starts here has to be a number; a stray bracket or letter fails in scanNumber.
    default: {
        const char *after = scanNumber(at, end);
        if (after)
            *value = {Scalar::Kind::Number, QByteArrayView(at, after - at), false};
        return after;
    }
    }
}

const char *skipValueAt(const char *at, const char *end, int depth)
{
    at = skipSpace(at, end);
    if (at >= end)
        return nullptr;
    if (*at == '{')
        return skipContainer(at, end, depth, true);
    if (*at == '[')
        return skipContainer(at, end, depth, false);
    Scalar ignored;
    return scanScalar(at, end, &ignored);
}

// Three bytes are enough, since a unit is at most 0xFFFF and scanString has refused surrogates.
// 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void appendUtf8(QByteArray &out, int unit)
{
    if (unit < 0x80) {
        out += char(unit);
    } else if (unit < 0x800) {
        out += char(0xC0 | (unit >> 6));
        out += char(0x80 | (unit & 0x3F));
    } else {
        out += char(0xE0 | (unit >> 12));
        out += char(0x80 | ((unit >> 6) & 0x3F));
        out += char(0x80 | (unit & 0x3F));
    }
}

} // namespace

const char *skipValue(const char *at, const char *end)
{
    // Depth starts again at 0, so a call made from a callback counts nesting from that value, not
    // from the whole message.
    return skipValueAt(at, end, 0);
}

// Members are handed over as they are met, a repeated key each time. When a later part proves
// malformed the result is nullptr although earlier members have been delivered, so the caller must
// be ready to discard them.
const char *readObject(const char *at, const char *end,
                       const std::function<const char *(QByteArrayView key, const char *value)> &member)
{
    at = skipSpace(at, end);
    if (at >= end || *at != '{')
        return nullptr;
    at = skipSpace(at + 1, end);
    if (at < end && *at == '}')
        return at + 1;
    for (;;) {
        if (at >= end || *at != '"')
            return nullptr;
        bool escaped = false;
        const char *close = scanString(at + 1, end, &escaped);
        // The key is a view of the raw bytes, so an escaped spelling would not compare equal to
        // the plain name; such an object is refused.
        if (!close || escaped)
            return nullptr;
        const QByteArrayView key(at + 1, close - at - 1);
        at = skipSpace(close + 1, end);
        if (at >= end || *at != ':')
            return nullptr;
        at = skipSpace(at + 1, end);
        if (at >= end)
            return nullptr;
        // The callback gets the first character after the white space and must return the position
        // just past the value, or nullptr to stop.
        at = member(key, at);
        if (!at)
            return nullptr;
        at = skipSpace(at, end);
        if (at >= end)
            return nullptr;
        if (*at == '}')
            return at + 1;
        if (*at != ',')
            return nullptr;
        at = skipSpace(at + 1, end);
    }
}

const char *readArray(const char *at, const char *end, const std::function<const char *(const char *element)> &element)
{
    at = skipSpace(at, end);
    if (at >= end || *at != '[')
        return nullptr;
    at = skipSpace(at + 1, end);
    if (at < end && *at == ']')
        return at + 1;
    for (;;) {
        if (at >= end)
            return nullptr;
        // After a comma the callback may be standing on a closing bracket, as in "[1,]", and has
        // to refuse it; skipValue and scanScalar do.
        at = element(at);
        if (!at)
            return nullptr;
        at = skipSpace(at, end);
        if (at >= end)
            return nullptr;
        if (*at == ']')
            return at + 1;
        if (*at != ',')
            return nullptr;
        at = skipSpace(at + 1, end);
    }
}

// The readers stop at the end of their own value, so this check is what notices further text
// behind it.
bool onlySpaceLeft(const char *at, const char *end)
{
    return skipSpace(at, end) == end;
}

namespace Detail {

// Stops just after the closing quote; the colon and white space are left to the caller.
const char *readKey(const char *at, const char *end, QByteArrayView *key)
{
    if (at >= end || *at != '"')
        return nullptr;
    bool escaped = false;
    const char *close = scanString(at + 1, end, &escaped);
    if (!close || escaped)
        return nullptr;
    *key = QByteArrayView(at + 1, close - at - 1);
    return close + 1;
}

const char *readScalar(const char *at, const char *end, Scalar *value)
{
    return scanScalar(at, end, value);
}

} // namespace Detail

// Takes the inside of a string that scanString accepted: the bytes after a backslash are read
// without checking the end. The result is added to what out already holds.
void unescape(QByteArrayView written, QByteArray &out)
{
    const char *at = written.begin();
    const char *end = written.end();
    while (at < end) {
        const char *plain = at;
        while (at < end && *at != '\\')
            ++at;
        // Runs without a backslash are copied in one piece.
        out.append(plain, at - plain);
        if (at >= end)
            break;
        switch (at[1]) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
            appendUtf8(out, hexUnit(at + 2));
            at += 6;
            // Skips the step of two below, since all six bytes of this escape are already passed.
            continue;
        default: out += at[1]; break; // '"', '\\' and '/'
        }
        at += 2;
    }
}

double numberValue(QByteArrayView literal)
{
    // Whole numbers of up to 15 digits are exact as doubles: no need to go through the text.
    const bool negative = literal.startsWith('-');
    const QByteArrayView digits = negative ? literal.sliced(1) : literal;
    // The sign is not counted. A decimal point clears plain in the loop, so "1.5" goes on to the
    // text conversion.
    if (digits.size() <= 15) {
        qint64 whole = 0;
        bool plain = true;
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                plain = false;
                break;
            }
            whole = whole * 10 + (c - '0');
        }
        // "-0" gives 0.0 here, in line with the zero handling at the end.
        if (plain)
            return negative && whole != 0 ? -double(whole) : double(whole);
    }
    const double value = QByteArray::fromRawData(literal.data(), literal.size()).toDouble();
    // A zero reads as a whole number there, without its sign.
    return value == 0 ? 0.0 : value;
}

bool wholeNumberValue(QByteArrayView literal, qint64 *value)
{
    // Reading the digits directly keeps whole numbers that a double would round, such as
    // 9007199254740993. A number too large for qint64 leaves an error and goes on to the check
    // below.
    if (!literal.contains('.')) {
        qint64 whole = 0;
        const auto [end, error] = std::from_chars(literal.begin(), literal.end(), whole);
        if (error == std::errc() && end == literal.end()) {
            *value = whole;
            return true;
        }
    }
    const double number = numberValue(literal);
    constexpr double bound = 9223372036854775808.0; // 2^63
    // Tested before the cast, which is undefined out of range. The limits differ because -2^63
    // fits in qint64 and 2^63 does not. "12.0" passes as 12, while "12.5" is refused and leaves
    // the output untouched.
    if (std::trunc(number) != number || number < -bound || number >= bound)
        return false;
    *value = qint64(number);
    return true;
}

} // namespace LocalSync::JsonText
