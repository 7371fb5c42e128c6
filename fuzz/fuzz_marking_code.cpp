// A code read by the scanner on the order editor: a marking code of marked goods, a product barcode or
// an in-store weight barcode, as raw bytes (group separators and line ends included).
//
// The code is read as the sale reads it (its GTIN, serial, tail, weight and product), compared with
// the point's codes, and taken by both flows that receive scanned codes, in Base64 as the page sends
// it, one after the other on the point as it was before the input: a dish found by its code is added
// to the open order, and the code is attached to the item that waits for one (which the addition
// does not touch). The parser alone is driven by fuzz_marking_code_parser.

#include "support/flowcall.h"
#include "support/flowrig.h"
#include "support/fuzzsupport.h"

#include "shared/markirovkaparser.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray scanned(reinterpret_cast<const char *>(data), qsizetype(size));
    const MarkirovkaParser code(scanned);
    volatile size_t seen = size_t(code.isValid()) + size_t(code.toBase64().size()) + size_t(code.gtinWithoutZeros().size())
                           + size_t(code.serial().size()) + size_t(code.tail().size()) + size_t(code.productCode().size())
                           + size_t(code.isWeightCode()) + size_t(code.weight() > 0)
                           + size_t(code.matches(QByteArrayLiteral("0104601234567890215abc")))
                           + size_t(code.matches(QByteArrayLiteral("2212345001234"))) + size_t(code.matches(scanned))
                           + size_t(code.escapedCode().size()) + size_t(code.hasGroupSeparator())
                           + size_t(MarkirovkaParser::identityPart(scanned).size()) + size_t(code.base80Number());
    (void)seen;

    Fuzz::FlowRig &rig = Fuzz::FlowRig::instance();
    const QString base64 = QString::fromLatin1(scanned.toBase64());
    rig.reset();
    Fuzz::dispatch(QStringLiteral("create_receipt_item"), {{QStringLiteral("markcode"), base64}}, rig.env(),
                   rig.services());
    Fuzz::dispatch(QStringLiteral("attach_receipt_item_markcode"),
                   {{QStringLiteral("uuid"), QStringLiteral("im")}, {QStringLiteral("markcode"), base64}}, rig.env(),
                   rig.services());
    return 0;
}
