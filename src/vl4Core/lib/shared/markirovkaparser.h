#pragma once

#include <QByteArray>

// A scanned code split into the parts a sale needs. Two kinds arrive through the same scanner: GS1
// DataMatrix marking codes of marked goods ("01" + 14-digit GTIN, "21" + serial, then further
// elements after a group separator) and plain product barcodes, among them in-store weight
// barcodes that begin with '2'. A code that is not read as GS1 falls back to a fixed split.
// Works on bytes only: group separators survive, no character set is assumed.
class MarkirovkaParser
{
public:
    explicit MarkirovkaParser(const QByteArray &code = QByteArray());

    // A marking code is one with a serial; nothing else is tested.
    bool isValid() const { return !m_serial.isEmpty(); }
    // The form under which a marking code is stored on a receipt item.
    QByteArray toBase64() const { return m_raw.toBase64(); }

    QByteArray raw() const { return m_raw; }
    QByteArray gtinWithoutZeros() const { return m_gtinWithoutZeros; }
    QByteArray serial() const { return m_serial; }
    QByteArray tail() const { return m_tail; }

    // Bytes 3 to 7 of the GTIN: the product of an in-store weight barcode.
    QByteArray productCode() const;
    bool isWeightCode() const { return !m_raw.isEmpty() && m_raw.front() == '2'; }
    // The quantity carried by a weight barcode: its last six bytes without the check digit, in
    // grams. A code shorter than six bytes, or one whose weight digits are no number, weighs 0.
    double weight() const;
    // Both codes name the same product: two weight codes by their product code, two other codes by
    // their GTIN without leading zeros; a weight code never names the product of another code.
    bool matches(const QByteArray &other) const;

    // The code with every group separator written as the JSON escape "\u001d".
    QByteArray escapedCode() const { return escapeGroupSeparator(m_raw); }
    static QByteArray escapeGroupSeparator(const QByteArray &code);
    bool hasGroupSeparator() const;
    // The part of a code before its first group separator; without one, the first 21 bytes of a
    // longer code.
    static QByteArray identityPart(const QByteArray &code);
    // Bytes 22 to 25 read as a base-80 number; -1 for a code too short to hold them.
    int base80Number() const;

private:
    static bool isDigits(const QByteArray &bytes);
    static QByteArray stripLeadingZeros(const QByteArray &gtin);

    QByteArray m_raw;
    QByteArray m_gtin;
    QByteArray m_gtinWithoutZeros;
    QByteArray m_serial;
    QByteArray m_tail;
};
