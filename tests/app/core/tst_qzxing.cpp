#include "qzxing/qzxing.h"
#include "qzxing/qzxingfilter.h"

#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

// An image of a code written by the encoder, with a white margin around it.
QImage codeImage(ZXing::BarcodeFormat format, const QString &text, int width, int height)
{
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(10).setEncoding(ZXing::CharacterSet::UTF8).encode(text.toStdWString(), width, height);
    QImage image(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x)
            image.setPixel(x, y, bits.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

// A camera frame holding the image, as the camera's sink would deliver it.
QVideoFrame frameOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_BGRA8888));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgb.constScanLine(y), rgb.width() * 4);
    frame.unmap();
    return frame;
}

} // namespace

class TestQZXing : public QObject
{
    Q_OBJECT

private slots:
    void decodesCodes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("QR pairing code") << int(ZXing::BarcodeFormat::QRCode)
                                         << QStringLiteral("{\"host\":\"192.168.1.5\",\"port\":3001,\"code\":\"123456\"}")
                                         << 300 << 300;
        QTest::newRow("QR with Cyrillic") << int(ZXing::BarcodeFormat::QRCode) << QStringLiteral("Карта гостя 42")
                                          << 200 << 200;
        QTest::newRow("EAN-13") << int(ZXing::BarcodeFormat::EAN13) << QStringLiteral("4006381333931") << 300 << 120;
    }

    void decodesCodes()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage image = codeImage(ZXing::BarcodeFormat(format), text, width, height);
        QZXing decoder;
        QSignalSpy found(&decoder, &QZXing::tagFound);
        QCOMPARE(decoder.decodeImage(image), text);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().first().toString(), text);
    }

    // What the scanner views set on the decoder: the formats it reads and the inverted pass for codes
    // printed light on dark.
    void decoderSettings_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("decoders");
        QTest::addColumn<int>("sourceFilter");
        QTest::addColumn<bool>("found");
        const int qr = int(ZXing::BarcodeFormat::QRCode);
        const int ean = int(ZXing::BarcodeFormat::EAN13);
        const int normal = QZXing::SourceFilter_ImageNormal;
        const int both = QZXing::SourceFilter_ImageNormal | QZXing::SourceFilter_ImageInverted;
        QTest::newRow("QR with QR only") << qr << false << int(QZXing::DecoderFormat_QR_CODE) << normal << true;
        QTest::newRow("EAN-13 with QR only") << ean << false << int(QZXing::DecoderFormat_QR_CODE) << normal << false;
        QTest::newRow("EAN-13 with the card formats") << ean << false << 39918 << normal << true;
        QTest::newRow("inverted QR, normal pass only") << qr << true << 0 << normal << false;
        QTest::newRow("inverted QR, inverted pass too") << qr << true << 0 << both << true;
    }

    void decoderSettings()
    {
        QFETCH(int, format);
        QFETCH(bool, inverted);
        QFETCH(int, decoders);
        QFETCH(int, sourceFilter);
        QFETCH(bool, found);
        const bool qr = format == int(ZXing::BarcodeFormat::QRCode);
        const QString text = qr ? QStringLiteral("{\"code\":\"123456\"}") : QStringLiteral("4006381333931");
        QImage image = codeImage(ZXing::BarcodeFormat(format), text, 300, qr ? 300 : 120);
        if (inverted)
            image.invertPixels();

        QVideoSink sink;
        QZXingFilter filter;
        filter.setVideoSink(&sink);
        filter.decoder()->setEnabledDecoders(decoders);
        filter.decoder()->setImageSourceFilter(sourceFilter);
        QSignalSpy finished(filter.decoder(), &QZXing::decodingFinished);
        QSignalSpy tags(filter.decoder(), &QZXing::tagFound);
        sink.setVideoFrame(frameOf(image));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(tags.size(), found ? 1 : 0);
        if (found)
            QCOMPARE(tags.first().first().toString(), text);
    }

    void blankImageFindsNothing()
    {
        QImage blank(200, 200, QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        QZXing decoder;
        QSignalSpy finished(&decoder, &QZXing::decodingFinished);
        QCOMPARE(decoder.decodeImage(blank), QString());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
    }

    // Frames reach the filter through the camera's sink; the code is reported by its decoder.
    void filterReadsFramesOfTheSink()
    {
        QVideoSink sink;
        QZXingFilter filter;
        filter.setVideoSink(&sink);
        QSignalSpy found(filter.decoder(), &QZXing::tagFound);
        sink.setVideoFrame(frameOf(codeImage(ZXing::BarcodeFormat::QRCode, QStringLiteral("table-7"), 240, 240)));
        QTRY_COMPARE(found.size(), 1);
        QCOMPARE(found.first().first().toString(), QStringLiteral("table-7"));
        QTRY_VERIFY(!filter.isDecoding());
    }
};

QTEST_MAIN(TestQZXing)
#include "tst_qzxing.moc"
