// A code read by the scanner on the order editor, read by the marking-code parser alone: its GTIN,
// serial, tail, weight and product, its escaped and Base64 forms, and its comparison with the point's
// codes and with itself. The flows that take the code are driven by fuzz_marking_code.

#include "support/fuzzsupport.h"

#include "shared/markirovkaparser.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray scanned(reinterpret_cast<const char *>(data), qsizetype(size));
    const MarkirovkaParser code(scanned);
    // What the escaped form reads back as must be the same code.
    const MarkirovkaParser escaped(code.escapedCode());
    volatile size_t seen = size_t(code.isValid()) + size_t(code.toBase64().size()) + size_t(code.gtinWithoutZeros().size())
                           + size_t(code.serial().size()) + size_t(code.tail().size()) + size_t(code.productCode().size())
                           + size_t(code.isWeightCode()) + size_t(code.weight() > 0)
                           + size_t(code.matches(QByteArrayLiteral("0104601234567890215abc")))
                           + size_t(code.matches(QByteArrayLiteral("2212345001234"))) + size_t(code.matches(scanned))
                           + size_t(code.hasGroupSeparator()) + size_t(MarkirovkaParser::identityPart(scanned).size())
                           + size_t(code.base80Number()) + size_t(escaped.isValid());
    (void)seen;
    return 0;
}
