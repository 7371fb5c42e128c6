#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Reading the JSON text of sync messages without building QJson objects: a snapshot's rows are found,
// checked and bound straight from the text they travelled in.
//
// Whatever these functions accept, QJsonDocument reads to the same values; what they refuse (nesting
// deeper than the messages use, exponents, long numbers, surrogate and non-standard escapes, a byte
// order mark, repeated keys where the caller checks them) is left to QJsonDocument by the caller, so
// that such a text reads exactly as it always did.
namespace LocalSync::JsonText {

// One scalar value of a text: its kind and, for a number or a string, its text as written (a string
// without its quotes, escapes not yet resolved).
struct Scalar
{
    enum class Kind { Null, False, True, Number, String };
    Kind kind = Kind::Null;
    QByteArrayView text;
    // A string written with backslash escapes: unescape() gives its value.
    bool escaped = false;
};

// The end of the value that starts at `at` (after any white space), or nullptr when the text there is
// not a value this reader reads.
const char *skipValue(const char *at, const char *end);

// Reads the object that starts at `at` (after any white space): `member` is given each key as written
// (without quotes) and where its value starts, and returns where that value ends, or nullptr to stop.
// Returns the end of the object; nullptr when the text is not an object this reader reads, a key
// carries escapes, or `member` stopped.
const char *readObject(const char *at, const char *end,
                       const std::function<const char *(QByteArrayView key, const char *value)> &member);
// The same for an array: `element` is given where each element starts.
const char *readArray(const char *at, const char *end, const std::function<const char *(const char *element)> &element);

// Whether only white space lies between `at` and the end.
bool onlySpaceLeft(const char *at, const char *end);

namespace Detail {
inline const char *skipSpace(const char *at, const char *end)
{
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
        ++at;
    return at;
}
// A key at `at` ('"' expected), written without escapes; the end of it, or nullptr.
const char *readKey(const char *at, const char *end, QByteArrayView *key);
// A scalar at `at`; the end of it, or nullptr.
const char *readScalar(const char *at, const char *end, Scalar *value);
} // namespace Detail

// Calls `member` (key, value) for every member of the object the text holds, in the order written, with
// the key as written (without quotes); the object's values must all be scalars. False when the text is
// not such an object, when a key carries escapes or when `member` returns false.
template<typename Member>
bool readFlatObject(QByteArrayView text, Member &&member)
{
    const char *end = text.end();
    const char *at = Detail::skipSpace(text.begin(), end);
    if (at >= end || *at != '{')
        return false;
    at = Detail::skipSpace(at + 1, end);
    if (at < end && *at == '}')
        return Detail::skipSpace(at + 1, end) == end;
    for (;;) {
        QByteArrayView key;
        at = Detail::readKey(at, end, &key);
        if (!at)
            return false;
        at = Detail::skipSpace(at, end);
        if (at >= end || *at != ':')
            return false;
        Scalar value;
        at = Detail::readScalar(Detail::skipSpace(at + 1, end), end, &value);
        if (!at || !member(key, value))
            return false;
        at = Detail::skipSpace(at, end);
        if (at >= end)
            return false;
        if (*at == '}')
            return Detail::skipSpace(at + 1, end) == end;
        if (*at != ',')
            return false;
        at = Detail::skipSpace(at + 1, end);
    }
}

// The UTF-8 value of a string written with escapes, appended to out.
void unescape(QByteArrayView written, QByteArray &out);

// A number as QJsonValue::toDouble reads it from the literal.
double numberValue(QByteArrayView literal);

// Whether QJsonDocument holds the literal's number as a 64-bit integer, and which: an integer literal
// within the range exactly, any other number whose value is whole and within the range as that value.
bool wholeNumberValue(QByteArrayView literal, qint64 *value);

} // namespace LocalSync::JsonText
