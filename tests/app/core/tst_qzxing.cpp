/*
 * Encodes barcodes with zxing-cpp, turns them into pictures or camera frames and checks that
 * QZXing and its video filter read them back. Pictures go straight to the decoder, which answers
 * within the call; frames go through a QVideoSink to the filter, whose decoder answers by signals
 * that have to be awaited. The helpers build clean, coloured or noisy codes and write them in
 * several pixel formats. For the coloured and noisy ones zxing-cpp's own reading of the same
 * pixels sets the mark the scanner has to reach. Each test makes its own decoder, or its own sink
 * and filter, so no settings pass from one to the next.
 */
#include "qzxing/qzxing.h"
#include "qzxing/qzxingfilter.h"

#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <random>

namespace {

// An image of a code written by the encoder, with a white margin around it.
QImage codeImage(ZXing::BarcodeFormat format, const QString &text, int width, int height)
{
    // UTF-8 is set for the Cyrillic text. The image below takes its size from the matrix, so it
    // stays right if the encoder returns other measures than those asked for.
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(10).setEncoding(ZXing::CharacterSet::UTF8).encode(text.toStdWString(), width, height);
    QImage image(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x)
            image.setPixel(x, y, bits.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

// A code as a camera sees it close up: `scale` pixels a module, in one ink on one paper, with a quiet
// zone of four modules.
QImage colouredCode(ZXing::BarcodeFormat format, const QString &text, int scale, QRgb ink, QRgb paper)
{
    // With no margin and a size of 0 by 0 the encoder gives one cell per module; the scaling and
    // the quiet zone are added here by hand.
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(0).encode(text.toStdWString(), 0, 0);
    // At 8 pixels a module the zone is 32 pixels wide on each side, so a code of 21 modules gives
    // an image of 21 * 8 + 64 = 232 pixels.
    const int quiet = 4 * scale;
    QImage image(bits.width() * scale + 2 * quiet, bits.height() * scale + 2 * quiet, QImage::Format_RGB32);
    image.fill(paper);
    for (int y = 0; y < bits.height() * scale; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y + quiet)) + quiet;
        for (int x = 0; x < bits.width() * scale; ++x) {
            // The integer division maps each block of scale by scale pixels to one module: at
            // scale 8, pixels 0 to 7 read module 0 and pixel 8 reads module 1. Light modules keep
            // the paper colour.
            if (bits.get(x / scale, y / scale))
                line[x] = ink;
        }
    }
    return image;
}

// The data rows carry this as an int, which the test casts back. None leaves the picture as it is.
enum class Noise { None, Impulse, Gaussian };

// Impulse noise: a pixel in `level` becomes a colour drawn at random. Gaussian noise: each colour
// byte moves by a normal draw of deviation `level` (in steps of the byte).
void addNoise(QImage &image, Noise noise, double level, std::mt19937 &random)
{
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::normal_distribution<double> shift(0, level);
    // Clamped to the range of a byte: 250 moved by 20 becomes 255 instead of wrapping round to 14.
    const auto moved = [&](int value) { return qBound(0, qRound(value + shift(random)), 255); };
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read as QRgb, so the image must have a 32-bit format, as those from
        // colouredCode do.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A level of 0.005 replaces about one pixel in 200. The colour is drawn whole, so a
            // hit can also land on a colour close to the old one.
            if (noise == Noise::Impulse && chance(random) < level)
                line[x] = qRgb(byte(random), byte(random), byte(random));
            else if (noise == Noise::Gaussian)
                line[x] = qRgb(moved(qRed(line[x])), moved(qGreen(line[x])), moved(qBlue(line[x])));
        }
    }
}

// What zxing-cpp itself reads from the picture's colour bytes.
QString readByDecoder(const QImage &image, ZXing::BarcodeFormats formats)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The view only points into rgb, which must live until the read is done. QImage pads its rows
    // to four bytes, so the row length is passed on: 233 pixels take 699 bytes but a row holds
    // 700.
    const ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB,
                                int(rgb.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(formats).setTryHarder(true));
    // An empty string stands for "not read"; the comparison below relies on that to skip a sample.
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// A camera frame holding the image in one of the cameras' pixel formats, as the camera's sink would
// deliver it: the colour bytes in the format's order, or the luminance plane with neutral chroma.
QVideoFrame frameOf(const QImage &image, QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_BGRA8888)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), format));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // Rows are found by the frame's own row length, which may be longer than the pixels need.
        uchar *line = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar r = uchar(qRed(pixels[x])), g = uchar(qGreen(pixels[x])), b = uchar(qBlue(pixels[x]));
            switch (format) {
            case QVideoFrameFormat::Format_NV12:
                // The library's own conversion is used, so the plane holds the grey values
                // zxing-cpp would compute from the same colours.
                line[x] = ZXing::RGBToLum(r, g, b);
                break;
            case QVideoFrameFormat::Format_ARGB8888: {
                // The bytes are listed in memory order, so the result does not depend on the byte
                // order of the machine.
                const uchar bytes[4] = {255, r, g, b};
                memcpy(line + 4 * x, bytes, 4);
                break;
            }
            case QVideoFrameFormat::Format_RGBX8888: {
                const uchar bytes[4] = {r, g, b, 255};
                memcpy(line + 4 * x, bytes, 4);
                break;
            }
            // Every format without a case of its own is written as BGRA, so a further format needs
            // its own case before a test may ask for it.
            default: {
                const uchar bytes[4] = {b, g, r, 255};
                memcpy(line + 4 * x, bytes, 4);
                break;
            }
            }
        }
    }
    if (format == QVideoFrameFormat::Format_NV12) {
        // The chroma plane has half the rows, rounded up: 233 rows of luminance need 117. The
        // value 128 means no colour in both chroma parts.
        for (int y = 0; y < (rgb.height() + 1) / 2; ++y)
            memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, size_t(frame.bytesPerLine(1)));
    }
    // The frame must be unmapped before it is handed on, since the receiver maps it again to read
    // it.
    frame.unmap();
    return frame;
}

// The texts the scanner's filter reports for the frames, one frame after the other.
QStringList readByFilter(QZXingFilter &filter, QVideoSink &sink, const QList<QVideoFrame> &frames)
{
    QSignalSpy finished(filter.decoder(), &QZXing::decodingFinished);
    QStringList texts;
    // Its end cuts the connection, so the lambda cannot touch the local list once the function has
    // returned.
    QObject context;
    QObject::connect(filter.decoder(), &QZXing::tagFound, &context, [&texts](const QString &tag) { texts.append(tag); });
    for (const QVideoFrame &frame : frames) {
        // Counted before the frame is delivered, so that a decoding that ends at once is not
        // missed. The next frame is sent only after this one is done, so none arrives while the
        // decoder is busy.
        const qsizetype before = finished.size();
        sink.setVideoFrame(frame);
        // After 20 seconds without an end the remaining frames are given up, and the caller sees a
        // shorter list. A frame without a readable code adds nothing either, so positions in the
        // list do not match the frames.
        if (!QTest::qWaitFor([&] { return finished.size() > before; }, 20000))
            break;
    }
    return texts;
}

} // namespace

class TestQZXing : public QObject
{
    Q_OBJECT

private slots:
    void decodesCodes_data()
    {
        // Formats travel as int, so the enum needs no registration as a meta type.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("QR pairing code") << int(ZXing::BarcodeFormat::QRCode)
                                         << QStringLiteral("{\"host\":\"192.168.1.5\",\"port\":3001,\"code\":\"123456\"}")
                                         << 300 << 300;
        QTest::newRow("QR with Cyrillic") << int(ZXing::BarcodeFormat::QRCode) << QStringLiteral("Карта гостя 42")
                                          << 200 << 200;
        // The last digit is the EAN check digit: the digits in odd places add up to 20, those in
        // even places to 23, and 20 + 3 * 23 = 89 needs 1 to reach a multiple of ten.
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
        // Checked without waiting: decodeImage must emit the tag before it returns, and only once.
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
        // Shows that the mask really restricts: the same kind of code is found in the next row,
        // where only the mask differs.
        QTest::newRow("EAN-13 with QR only") << ean << false << int(QZXing::DecoderFormat_QR_CODE) << normal << false;
        QTest::newRow("EAN-13 with the card formats") << ean << false << 39918 << normal << true;
        QTest::newRow("inverted QR, normal pass only") << qr << true << 0 << normal << false;
        // The mask is 0 and the code must still be found, so 0 cannot mean that no format is read.
        // The row above differs only in the missing inverted pass.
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
        // The margin is inverted with the code, so the whole picture becomes light on dark.
        if (inverted)
            image.invertPixels();

        QVideoSink sink;
        // Declared after the sink, so that the filter is destroyed first, while its sink still
        // exists.
        QZXingFilter filter;
        filter.setVideoSink(&sink);
        filter.decoder()->setEnabledDecoders(decoders);
        filter.decoder()->setImageSourceFilter(sourceFilter);
        QSignalSpy finished(filter.decoder(), &QZXing::decodingFinished);
        QSignalSpy tags(filter.decoder(), &QZXing::tagFound);
        sink.setVideoFrame(frameOf(image));
        QTRY_COMPARE(finished.size(), 1);
        // The tags are counted as soon as decodingFinished has arrived, so tagFound must not come
        // later than that signal.
        QCOMPARE(tags.size(), found ? 1 : 0);
        if (found)
            QCOMPARE(tags.first().first().toString(), text);
    }

    // Codes in colour and in noise, as a camera sees them close up: the scanner reads, through a picture
    // and through a camera frame alike, every one that zxing-cpp reads from the same colour bytes.
    void readsWhatTheDecoderReads_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QRgb>("ink");
        QTest::addColumn<QRgb>("paper");
        QTest::addColumn<int>("noise");
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("samples");
        // The number of samples zxing-cpp itself must read. Without it a row where the library
        // read nothing would pass without comparing anything.
        QTest::addColumn<int>("leastRead");
        const int dm = int(ZXing::BarcodeFormat::DataMatrix);
        const int qr = int(ZXing::BarcodeFormat::QRCode);
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
        const QRgb blue = qRgb(0, 0, 255), grey = qRgb(128, 128, 128), yellow = qRgb(255, 255, 0);
        const int none = int(Noise::None), impulse = int(Noise::Impulse), gaussian = int(Noise::Gaussian);
        QTest::newRow("red DataMatrix on white") << dm << red << white << none << 0.0 << 1 << 1;
        QTest::newRow("blue DataMatrix on grey") << dm << blue << grey << none << 0.0 << 1 << 1;
        // Red (255, 0, 0) and yellow (255, 255, 0) differ in the green byte alone, so a reader
        // that looked only at red would see a blank picture.
        QTest::newRow("red DataMatrix on yellow") << dm << red << yellow << none << 0.0 << 1 << 1;
        QTest::newRow("red QR on white") << qr << red << white << none << 0.0 << 1 << 1;
        QTest::newRow("blue QR on grey") << qr << blue << grey << none << 0.0 << 1 << 1;
        // Only 4 of the 16 samples have to be readable; the noise may spoil the others for the
        // library and the scanner alike.
        QTest::newRow("impulse noise on a red DataMatrix") << dm << red << white << impulse << 0.005 << 16 << 4;
        QTest::newRow("impulse noise on a red QR") << qr << red << white << impulse << 0.005 << 16 << 4;
        QTest::newRow("Gaussian noise on a DataMatrix") << dm << black << white << gaussian << 28.0 << 16 << 4;
        QTest::newRow("Gaussian noise on a QR") << qr << black << white << gaussian << 51.0 << 16 << 4;
    }

    void readsWhatTheDecoderReads()
    {
        QFETCH(int, format);
        QFETCH(QRgb, ink);
        QFETCH(QRgb, paper);
        QFETCH(int, noise);
        QFETCH(double, level);
        QFETCH(int, samples);
        QFETCH(int, leastRead);
        // The fixed seed gives the same build the same noise on every run, so a failing sample can
        // be reproduced.
        std::mt19937 random(71);
        QList<QImage> images;
        QStringList texts;
        for (int i = 0; i < samples; ++i) {
            // Each sample has its own text, from order0 and order7 up to order105 for the
            // sixteenth, so that a text read from a frame can be traced to its picture.
            texts.append(QStringLiteral("0104601234567890215order%1").arg(i * 7));
            QImage image = colouredCode(ZXing::BarcodeFormat(format), texts.last(), 8, ink, paper);
            addNoise(image, Noise(noise), level, random);
            images.append(image);
        }
        // The picture route and the filter below get the same settings, so that a difference
        // between them comes from the way the image arrives.
        QZXing::Settings settings;
        settings.enabledDecoders = QZXing::DecoderFormat_QR_CODE | QZXing::DecoderFormat_DATA_MATRIX;
        settings.imageSourceFilter = QZXing::SourceFilter_ImageNormal | QZXing::SourceFilter_ImageInverted;
        settings.tryHarder = true;

        QStringList byDecoder, byPicture;
        for (const QImage &image : std::as_const(images)) {
            // One entry for each sample, empty when unread, so these lists can be compared by
            // index, unlike the filter's list.
            byDecoder.append(readByDecoder(image, ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix));
            byPicture.append(QZXing::decode(image, settings));
        }
        QVideoSink sink;
        QZXingFilter filter;
        filter.setVideoSink(&sink);
        filter.decoder()->setEnabledDecoders(settings.enabledDecoders);
        filter.decoder()->setImageSourceFilter(settings.imageSourceFilter);
        filter.decoder()->setTryHarder(true);
        QList<QVideoFrame> frames;
        for (const QImage &image : std::as_const(images))
            frames.append(frameOf(image));
        const QStringList byFrame = readByFilter(filter, sink, frames);

        // Counts only right texts at the right index, so a misread code does not raise the mark.
        const auto readCount = [&texts](const QStringList &read) {
            int count = 0;
            for (int i = 0; i < read.size(); ++i)
                count += read.at(i) == texts.at(i) ? 1 : 0;
            return count;
        };
        const int decoderRead = readCount(byDecoder);
        QVERIFY2(decoderRead >= leastRead, qPrintable(QStringLiteral("zxing-cpp read %1").arg(decoderRead)));
        for (int i = 0; i < samples; ++i) {
            // A picture zxing-cpp could not read is no demand on the scanner, which may read it or
            // not.
            if (byDecoder.at(i).isEmpty())
                continue;
            QVERIFY2(byPicture.at(i) == texts.at(i), qPrintable(QStringLiteral("picture %1 of %2 missed").arg(i).arg(samples)));
        }
        // Missed frames leave no entry, so only the number is compared: if the decoder read 6 of
        // 16, the frames must give at least 6 texts.
        QVERIFY2(byFrame.size() >= decoderRead,
                 qPrintable(QStringLiteral("frames read %1 of the decoder's %2").arg(byFrame.size()).arg(decoderRead)));
        // Guards the count above against invented texts: each one reported must belong to some
        // sample.
        for (const QString &text : byFrame)
            QVERIFY(texts.contains(text));
    }

    void blankImageFindsNothing()
    {
        QImage blank(200, 200, QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        QZXing decoder;
        QSignalSpy finished(&decoder, &QZXing::decodingFinished);
        QCOMPARE(decoder.decodeImage(blank), QString());
        // The end must be announced even when nothing is found, with false as its argument;
        // readByFilter waits for this signal after every frame.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
    }

    // Frames reach the filter through the camera's sink, in the pixel formats cameras give; the code is
    // reported by its decoder.
    void filterReadsFramesOfTheSink_data()
    {
        QTest::addColumn<int>("pixelFormat");
        QTest::newRow("BGRA") << int(QVideoFrameFormat::Format_BGRA8888);
        QTest::newRow("ARGB") << int(QVideoFrameFormat::Format_ARGB8888);
        QTest::newRow("RGBX") << int(QVideoFrameFormat::Format_RGBX8888);
        // Only the first plane carries the code. The ink (200, 0, 0) becomes a luminance of about
        // 60 there, against 255 for the paper.
        QTest::newRow("NV12 luminance plane") << int(QVideoFrameFormat::Format_NV12);
    }

    void filterReadsFramesOfTheSink()
    {
        QFETCH(int, pixelFormat);
        QVideoSink sink;
        QZXingFilter filter;
        filter.setVideoSink(&sink);
        QSignalSpy found(filter.decoder(), &QZXing::tagFound);
        sink.setVideoFrame(frameOf(colouredCode(ZXing::BarcodeFormat::QRCode, QStringLiteral("table-7"), 6,
                                                qRgb(200, 0, 0), qRgb(255, 255, 255)),
                                   QVideoFrameFormat::PixelFormat(pixelFormat)));
        QTRY_COMPARE(found.size(), 1);
        QCOMPARE(found.first().first().toString(), QStringLiteral("table-7"));
        // The tag can arrive while the filter still counts as busy. The wait checks that it
        // becomes free again, and does so before the filter and the sink are destroyed.
        QTRY_VERIFY(!filter.isDecoding());
    }
};

QTEST_MAIN(TestQZXing)
#include "tst_qzxing.moc"
