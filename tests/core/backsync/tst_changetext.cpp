/*
 * Checks that ChangeText::appendChange, when it accepts an entity's rows, writes exactly the bytes
 * that QJsonDocument gives for the same change. changeThroughQJson is the yardstick: it builds the
 * expected text the slow way. One test feeds hand-picked bodies and also fixes which of them must
 * be refused; the other draws random bodies from a fixed seed and compares whatever is accepted.
 * The buffer handed to appendChange is appended to, and a refusal has to leave it as it was.
 */
#include "services/syncdb/changetext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// An entity's change as the upload always built it: the rows' bodies read into one object, a later row's
// keys over an earlier row's, the stamp and the author set, written by QJsonDocument.
QByteArray changeThroughQJson(const QString &table, const QList<QByteArray> &bodies, const QString &stamp,
                              int updatedBy)
{
    QJsonObject fields;
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        const QJsonDocument document = QJsonDocument::fromJson(bodies.at(i));
        // A body that doesn't parse, or isn't an object, counts as an empty object and adds no
        // keys.
        const QJsonObject body = document.isObject() ? document.object() : QJsonObject();
        if (i == 0)
            fields = body;
        else
            for (auto it = body.begin(); it != body.end(); ++it)
                fields.insert(it.key(), it.value());
    }
    // Set after the merge, so that a body's own updated_at or updated_by can't survive.
    fields.insert(QStringLiteral("updated_at"), stamp);
    fields.insert(QStringLiteral("updated_by"), updatedBy);
    // QJsonObject keeps its keys sorted, so "fields" is written before "table" whatever the order
    // here.
    return QJsonDocument(QJsonObject{{QStringLiteral("table"), table}, {QStringLiteral("fields"), fields}})
        .toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A value of the kinds the journal's bodies hold, drawn with the characters and numbers whose written
// form differs most easily: escapes, controls, Cyrillic, symbols beyond the BMP, and numbers near the
// limits of integers.
QJsonValue drawnValue(QRandomGenerator &random)
{
    // bounded(5) below joins none to four of these, so the empty string is drawn too.
    static const QList<QString> pieces = {QStringLiteral("Гость"), QStringLiteral("\""), QStringLiteral("\\"),
                                          QStringLiteral("/"), QStringLiteral("\n\t\r\b\f"), QString(QChar(0x1f)),
                                          QString(QChar(0x7f)), QString(QChar(0)), QStringLiteral("😀"),
                                          QStringLiteral("€"), QStringLiteral("a b"), QString(QChar(0xfeff))};
    static const QList<double> numbers = {0, -1, 7, 1.5, -0.25, 1e21, 1e-7, 9007199254740993.0, 123456789012345678.0,
                                          1234567890123456789.0, 0.1 + 0.2, 100, -1e300};
    switch (random.bounded(6)) {
    case 0: {
        QString text;
        for (int i = random.bounded(5); i > 0; --i)
            text += pieces.at(random.bounded(int(pieces.size())));
        return text;
    }
    case 1:
        return numbers.at(random.bounded(int(numbers.size())));
    case 2:
        // The random shift spreads the magnitudes over all bit lengths: a shift of 63 leaves 0 or
        // 1, a shift of 0 keeps the whole 64 bits.
        return qint64(random.generate64() >> random.bounded(64)) * (random.bounded(2) ? 1 : -1);
    case 3:
        // Without the cast the value would be stored as the number 0 or 1.
        return bool(random.bounded(2));
    case 4:
        return QJsonValue::Null;
    default:
        return random.bounded(1000000);
    }
}

} // namespace

// QtTest pairs the slots by name: the one ending in _data fills the table first, then its namesake
// runs once per row. Renaming one without the other breaks the pair.
class TestChangeText : public QObject
{
    Q_OBJECT

private slots:
    void writesTheBytesOfTheQJsonWay_data();
    void writesTheBytesOfTheQJsonWay();
    void drawnRowsGiveTheBytesOfTheQJsonWay();
};

void TestChangeText::writesTheBytesOfTheQJsonWay_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<QByteArray>>("bodies");
    // The result expected of appendChange: true when it writes the change itself, false when it
    // refuses.
    QTest::addColumn<bool>("taken");

    // A braced list can't stand to the right of <<, and the data must have exactly the column's
    // type.
    const auto rows = [](std::initializer_list<QByteArray> bodies) { return QList<QByteArray>(bodies); };
    QTest::newRow("journal's own text") << "client" << rows({R"({"firstname":"Гость 1","uuid":"c-1"})"}) << true;
    QTest::newRow("members out of order") << "client" << rows({R"({"uuid":"c-1","firstname":"Гость 1"})"}) << true;
    QTest::newRow("repeated key, the last kept") << "client" << rows({R"({"a":1,"b":2,"a":3})"}) << true;
    QTest::newRow("empty body") << "client" << rows({"{}"}) << true;
    QTest::newRow("stamp and author replaced")
        << "client" << rows({R"({"updated_at":"2001-01-01T00:00:00.000Z","updated_by":3,"z":null})"}) << true;
    // Merged by hand: a goes from 1 to false, c from "x" to "y", b and d are added and uuid stays
    // "r", with the stamp and author sorted in between d and uuid.
    QTest::newRow("later rows over earlier ones")
        << "receipt" << rows({R"({"a":1,"c":"x","uuid":"r"})", R"({"b":true,"c":"y"})", R"({"a":false,"d":-5})"})
        << true;
    QTest::newRow("escapes as written") << "client" << rows({R"({"n":"q\"b\\s\n\t\r\b\f\u0000\u001f"})"}) << true;
    QTest::newRow("raw Unicode and DEL") << "client" << rows({"{\"n\":\"Гость 😀 \x7f €\"}"}) << true;
    // Eighteen digits still fit a qint64 but lie beyond 2^53, where a double no longer holds every
    // integer.
    QTest::newRow("integers at the edge")
        << "client" << rows({R"({"a":0,"b":-7,"c":999999999999999999,"d":-999999999999999999})"}) << true;
    QTest::newRow("unusual table name") << "ta\"ble/т" << rows({R"({"a":1})"}) << true;

    // Left to QJson: the bytes come out the same through it.
    QTest::newRow("white space") << "client" << rows({R"({ "a": 1 })"}) << false;
    QTest::newRow("escaped slash") << "client" << rows({R"({"a":"x\/y"})"}) << false;
    // QJson reads this as A and writes a plain A, so copying the escape through would give other
    // bytes.
    QTest::newRow("escaped letter") << "client" << rows({R"({"a":"\u0041"})"}) << false;
    QTest::newRow("upper-case hex escape") << "client" << rows({R"({"a":"\u001F"})"}) << false;
    QTest::newRow("short escape written long") << "client" << rows({R"({"a":"\u000a"})"}) << false;
    QTest::newRow("surrogate pair escape") << "client" << rows({R"({"a":"\ud83d\ude00"})"}) << false;
    QTest::newRow("fraction") << "client" << rows({R"({"a":1.0})"}) << false;
    QTest::newRow("exponent") << "client" << rows({R"({"a":1e2})"}) << false;
    QTest::newRow("minus nought") << "client" << rows({R"({"a":-0})"}) << false;
    QTest::newRow("leading zero") << "client" << rows({R"({"a":007})"}) << false;
    // Twenty digits, above the qint64 limit of 9223372036854775807.
    QTest::newRow("integer beyond the reader's") << "client" << rows({R"({"a":12345678901234567890})"}) << false;
    QTest::newRow("nested object") << "client" << rows({R"({"a":{"b":1}})"}) << false;
    QTest::newRow("array") << "client" << rows({R"({"a":[1]})"}) << false;
    QTest::newRow("not an object") << "client" << rows({"[1]"}) << false;
    QTest::newRow("broken text") << "client" << rows({R"({"a":)"}) << false;
    // The first row is good, yet the whole change must be refused with none of it left in the
    // buffer.
    QTest::newRow("broken later row") << "client" << rows({R"({"a":1})", "nonsense"}) << false;
    QTest::newRow("escaped key") << "client" << rows({R"({"\u0061":1})"}) << false;
    QTest::newRow("non-ASCII key") << "client" << rows({R"({"ключ":1})"}) << false;
    // 0xC3 opens a two-byte sequence, but 0x28 is "(" and can't continue it.
    QTest::newRow("invalid UTF-8") << "client" << rows({"{\"a\":\"\xc3\x28\"}"}) << false;
    QTest::newRow("byte order mark opening a string") << "client" << rows({"{\"a\":\"\xef\xbb\xbfx\"}"}) << false;
    // These three bytes would encode U+D800, a lone surrogate, which UTF-8 forbids.
    QTest::newRow("surrogate in UTF-8") << "client" << rows({"{\"a\":\"\xed\xa0\x80\"}"}) << false;
    QTest::newRow("text after the object") << "client" << rows({R"({"a":1}x)"}) << false;
}

void TestChangeText::writesTheBytesOfTheQJsonWay()
{
    QFETCH(QString, table);
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(bool, taken);
    const QString stamp = QStringLiteral("2026-12-19T10:00:00.123Z");

    // The opening bracket stands for text already in the buffer; both outcomes below check that it
    // is kept.
    QByteArray written = "[";
    QCOMPARE(ChangeText::appendChange(written, table, bodies, stamp, 7), taken);
    if (taken)
        QCOMPARE(written, "[" + changeThroughQJson(table, bodies, stamp, 7));
    else
        QCOMPARE(written, QByteArray("["));
}

void TestChangeText::drawnRowsGiveTheBytesOfTheQJsonWay()
{
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
    QRandomGenerator random(20261219);
    // Capitals and the underscore sort before small letters, which tests the key order, and the
    // stamp and author keys make bodies whose values must be replaced.
    static const QList<QString> keys = {QStringLiteral("uuid"), QStringLiteral("name"), QStringLiteral("price"),
                                        QStringLiteral("updated_at"), QStringLiteral("updated_by"),
                                        QStringLiteral("Z"), QStringLiteral("_x"), QStringLiteral("a b"),
                                        QStringLiteral("shift_uuid")};
    int taken = 0;
    for (int entity = 0; entity < 3000; ++entity) {
        QList<QByteArray> bodies;
        for (int row = 1 + random.bounded(3); row > 0; --row) {
            QJsonObject body;
            // No members gives "{}"; a key drawn twice just overwrites itself, so repeated keys
            // are left to the hand-written row.
            for (int member = random.bounded(6); member > 0; --member)
                body.insert(keys.at(random.bounded(int(keys.size()))), drawnValue(random));
            // Stored as the journal stores a body.
            bodies.append(compact(body));
        }
        const QString stamp = QDateTime::fromMSecsSinceEpoch(random.bounded(4000000000LL) * 1000 + random.bounded(1000),
                                                             Qt::UTC)
                                  .toString(Qt::ISODateWithMs);
        const int author = random.bounded(100);
        QByteArray written;
        // A refusal is no failure here, since drawn bodies may hold fractions and other forms left
        // to QJson.
        if (!ChangeText::appendChange(written, QStringLiteral("client"), bodies, stamp, author))
            continue;
        ++taken;
        QCOMPARE(written, changeThroughQJson(QStringLiteral("client"), bodies, stamp, author));
    }
    // Most of what the journal writes takes the fast way; doubles are left to QJson.
    QVERIFY2(taken > 1000, qPrintable(QString::number(taken)));
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestChangeText)
#include "tst_changetext.moc"
