#include "services/syncdb/changetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVarLengthArray>

#include <algorithm>

namespace {

struct Member
{
    QByteArrayView key;
    QByteArrayView value;
};

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

bool isContinuation(uchar c)
{
    return (c & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0. The non-characters U+FFFE and U+FFFF and
// the byte order mark U+FEFF are refused: QJson's reader drops a byte order mark that opens a string.
int utf8Length(const uchar *at, const uchar *end)
{
    const uchar lead = *at;
    const qsizetype left = end - at;
    if (lead >= 0xc2 && lead <= 0xdf)
        return left >= 2 && isContinuation(at[1]) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        if (left < 3 || !isContinuation(at[1]) || !isContinuation(at[2]))
            return 0;
        if ((lead == 0xe0 && at[1] < 0xa0) || (lead == 0xed && at[1] > 0x9f))
            return 0;
        if (lead == 0xef && ((at[1] == 0xbf && (at[2] == 0xbe || at[2] == 0xbf)) || (at[1] == 0xbb && at[2] == 0xbf)))
            return 0;
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        if (left < 4 || !isContinuation(at[1]) || !isContinuation(at[2]) || !isContinuation(at[3]))
            return 0;
        if ((lead == 0xf0 && at[1] < 0x90) || (lead == 0xf4 && at[1] > 0x8f))
            return 0;
        return 4;
    }
    return 0;
}

// A string from its opening quote, escaped as QJsonDocument escapes one; the end after its closing
// quote, or nullptr.
const char *readString(const char *at, const char *end)
{
    ++at;
    while (at < end) {
        const uchar c = uchar(*at);
        if (c == '"')
            return at + 1;
        if (c < 0x20)
            return nullptr;
        if (c == '\\') {
            if (end - at < 2)
                return nullptr;
            switch (at[1]) {
            case '"': case '\\': case 'b': case 'f': case 'n': case 'r': case 't':
                at += 2;
                continue;
            case 'u': {
                // Only the control characters without a short escape are written as \u00xx.
                if (end - at < 6 || at[2] != '0' || at[3] != '0' || !isHex(at[4]) || !isHex(at[5]))
                    return nullptr;
                const int code = hexValue(at[4]) * 16 + hexValue(at[5]);
                if (code >= 0x20 || code == 0x08 || code == 0x09 || code == 0x0a || code == 0x0c || code == 0x0d)
                    return nullptr;
                at += 6;
                continue;
            }
            default:
                return nullptr;
            }
        }
        if (c < 0x80) {
            ++at;
            continue;
        }
        const int length = utf8Length(reinterpret_cast<const uchar *>(at), reinterpret_cast<const uchar *>(end));
        if (length == 0)
            return nullptr;
        at += length;
    }
    return nullptr;
}

// An integer as QJsonDocument writes one it read as an integer: no sign but a minus, no leading zero,
// no "-0", and short enough to be an integer rather than a double to it.
const char *readInteger(const char *at, const char *end)
{
    const char *start = at;
    if (*at == '-')
        ++at;
    const char *digits = at;
    while (at < end && *at >= '0' && *at <= '9')
        ++at;
    const qsizetype count = at - digits;
    if (count == 0 || count > 18 || (count > 1 && *digits == '0') || (count == 1 && *digits == '0' && digits != start))
        return nullptr;
    // A fraction or an exponent makes it a double, which is written in a form of its own.
    if (at < end && (*at == '.' || *at == 'e' || *at == 'E'))
        return nullptr;
    return at;
}

const char *readWord(const char *at, const char *end, QByteArrayView word)
{
    return end - at >= word.size() && QByteArrayView(at, word.size()) == word ? at + word.size() : nullptr;
}

const char *readScalar(const char *at, const char *end)
{
    switch (*at) {
    case '"':
        return readString(at, end);
    case 'n':
        return readWord(at, end, "null");
    case 't':
        return readWord(at, end, "true");
    case 'f':
        return readWord(at, end, "false");
    default:
        return readInteger(at, end);
    }
}

// The members of a body written as QJsonDocument writes a flat compact object, save perhaps for the
// order of its members, appended as written; false for any other text.
template<typename Members>
bool readBody(QByteArrayView body, Members &members)
{
    const char *at = body.begin();
    const char *end = body.end();
    if (at == end || *at != '{')
        return false;
    ++at;
    if (at < end && *at == '}')
        return at + 1 == end;
    for (;;) {
        if (at == end || *at != '"')
            return false;
        const char *keyStart = ++at;
        // Keys in plain ASCII compare in the same order as QJsonObject keeps them.
        while (at < end && *at != '"') {
            if (uchar(*at) < 0x20 || uchar(*at) >= 0x7f || *at == '\\')
                return false;
            ++at;
        }
        if (at == end)
            return false;
        const QByteArrayView key(keyStart, at - keyStart);
        ++at;
        if (at == end || *at != ':')
            return false;
        ++at;
        if (at == end)
            return false;
        const char *valueStart = at;
        at = readScalar(at, end);
        if (!at)
            return false;
        members.append(Member{key, QByteArrayView(valueStart, at - valueStart)});
        if (at == end)
            return false;
        if (*at == '}')
            return at + 1 == end;
        if (*at != ',')
            return false;
        ++at;
    }
}

bool keyOrder(const Member &a, const Member &b)
{
    return a.key < b.key;
}

// Of members in key order, drops all but the last of equal keys.
template<typename Members>
void keepLastOfEqualKeys(Members &members)
{
    const auto kept = std::unique(members.rbegin(), members.rend(),
                                  [](const Member &a, const Member &b) { return a.key == b.key; });
    members.erase(members.begin(), kept.base());
}

template<typename Members>
void sortKeepingLast(Members &members)
{
    if (!std::is_sorted(members.begin(), members.end(), keyOrder))
        std::stable_sort(members.begin(), members.end(), keyOrder);
    keepLastOfEqualKeys(members);
}

// A string value as QJsonDocument writes it.
void appendString(QByteArray &out, const QString &text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\';
    if (plain) {
        out += '"';
        out += text.toLatin1();
        out += '"';
        return;
    }
    const QByteArray written = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(written).sliced(1, written.size() - 2);
}

} // namespace

namespace ChangeText {

bool appendChange(QByteArray &out, const QString &table, const QList<QByteArray> &bodies, const QString &stamp,
                  int updatedBy)
{
    QVarLengthArray<Member, 64> members;
    for (const QByteArray &body : bodies) {
        const qsizetype before = members.size();
        QVarLengthArray<Member, 64> read;
        if (!readBody(body, read))
            return false;
        // In key order, the last of equal keys kept, as QJsonDocument reads an object.
        sortKeepingLast(read);
        members.append(read.constData(), read.size());
        // A later row's members go over the earlier ones: merged in key order, the later of equal keys kept.
        if (before > 0) {
            std::inplace_merge(members.begin(), members.begin() + before, members.end(), keyOrder);
            keepLastOfEqualKeys(members);
        }
    }
    const QByteArray stampText = [&stamp] {
        QByteArray text;
        appendString(text, stamp);
        return text;
    }();
    const QByteArray byText = QByteArray::number(updatedBy);
    const Member stamped[] = {{"updated_at", stampText}, {"updated_by", byText}};

    out += "{\"fields\":{";
    bool first = true;
    const auto write = [&out, &first](const Member &member) {
        if (!std::exchange(first, false))
            out += ',';
        out += '"';
        out += member.key;
        out += "\":";
        out += member.value;
    };
    const Member *next = std::begin(stamped);
    for (const Member &member : members) {
        while (next != std::end(stamped) && next->key <= member.key) {
            write(*next);
            ++next;
        }
        if (member.key != QByteArrayView("updated_at") && member.key != QByteArrayView("updated_by"))
            write(member);
    }
    for (; next != std::end(stamped); ++next)
        write(*next);
    out += "},\"table\":";
    appendString(out, table);
    out += '}';
    return true;
}

} // namespace ChangeText
