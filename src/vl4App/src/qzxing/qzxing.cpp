#include "qzxing/qzxing.h"

#include "qzxing/qzxingfilter.h"

#include <QQmlEngine>

#include <array>
#include <utility>

// Texts come out as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

ZXing::BarcodeFormats formatsOf(int decoders)
{
    static const std::array<std::pair<int, ZXing::BarcodeFormat>, 11> formats{{
        {QZXing::DecoderFormat_Aztec, ZXing::BarcodeFormat::Aztec},
        {QZXing::DecoderFormat_CODABAR, ZXing::BarcodeFormat::Codabar},
        {QZXing::DecoderFormat_CODE_39, ZXing::BarcodeFormat::Code39},
        {QZXing::DecoderFormat_CODE_128, ZXing::BarcodeFormat::Code128},
        {QZXing::DecoderFormat_DATA_MATRIX, ZXing::BarcodeFormat::DataMatrix},
        {QZXing::DecoderFormat_EAN_8, ZXing::BarcodeFormat::EAN8},
        {QZXing::DecoderFormat_EAN_13, ZXing::BarcodeFormat::EAN13},
        {QZXing::DecoderFormat_ITF, ZXing::BarcodeFormat::ITF},
        {QZXing::DecoderFormat_PDF_417, ZXing::BarcodeFormat::PDF417},
        {QZXing::DecoderFormat_QR_CODE, ZXing::BarcodeFormat::QRCode},
        {QZXing::DecoderFormat_UPC_A, ZXing::BarcodeFormat::UPCA},
    }};
    ZXing::BarcodeFormats result;
    for (const auto &[bit, format] : formats) {
        if (decoders & bit)
            result |= format;
    }
    return result;
}

QString readView(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// A code printed light on dark: the luminance as the decoder itself weighs the colours, dark and
// light swapped.
QImage invertedLuminance(const ZXing::ImageView &view)
{
    QImage luminance(view.width(), view.height(), QImage::Format_Grayscale8);
    const ZXing::ImageFormat layout = view.format();
    const int red = ZXing::RedIndex(layout);
    const int green = ZXing::GreenIndex(layout);
    const int blue = ZXing::BlueIndex(layout);
    for (int y = 0; y < view.height(); ++y) {
        uchar *line = luminance.scanLine(y);
        for (int x = 0; x < view.width(); ++x) {
            const uint8_t *pixel = view.data(x, y);
            line[x] = uchar(255 - ZXing::RGBToLum(pixel[red], pixel[green], pixel[blue]));
        }
    }
    return luminance;
}

} // namespace

QZXing::QZXing(QObject *parent) : QObject(parent)
{
}

void QZXing::registerQMLTypes()
{
    static const bool registered = [] {
        qmlRegisterType<QZXing>("QZXing", 3, 3, "QZXing");
        qmlRegisterType<QZXingFilter>("QZXing", 3, 3, "QZXingFilter");
        return true;
    }();
    Q_UNUSED(registered);
}

QZXing::Pixels QZXing::Pixels::of(const QImage &image)
{
    constexpr bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return {image, ZXing::ImageFormat::Lum};
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return {image, littleEndian ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB};
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return {image, ZXing::ImageFormat::RGBX};
    case QImage::Format_RGB888:
        return {image, ZXing::ImageFormat::RGB};
    case QImage::Format_BGR888:
        return {image, ZXing::ImageFormat::BGR};
    default:
        // Palettes, 16- and 64-bit pixels: spelt out as colour bytes, which changes no colour.
        return {image.convertToFormat(QImage::Format_RGBX8888), ZXing::ImageFormat::RGBX};
    }
}

ZXing::ImageView QZXing::Pixels::view() const
{
    return ZXing::ImageView(bytes.constBits(), bytes.width(), bytes.height(), layout, int(bytes.bytesPerLine()));
}

QString QZXing::decode(const QImage &image, const Settings &settings)
{
    if (image.isNull())
        return {};
    const Pixels pixels = Pixels::of(image);
    return decode(pixels.view(), settings);
}

QString QZXing::decode(const ZXing::ImageView &view, const Settings &settings)
{
    if (view.width() <= 0 || view.height() <= 0 || view.format() == ZXing::ImageFormat::None)
        return {};
    ZXing::DecodeHints hints;
    // With no bit set the decoder's own default, every format, stays.
    if (settings.enabledDecoders != DecoderFormat_None)
        hints.setFormats(formatsOf(settings.enabledDecoders));
    hints.setTryHarder(settings.tryHarder && (settings.tryHarderType & TryHarderBehaviour_ThoroughScanning));

    const bool normal = settings.imageSourceFilter & SourceFilter_ImageNormal
                        || !(settings.imageSourceFilter & SourceFilter_ImageInverted);
    if (normal) {
        const QString text = readView(view, hints);
        if (!text.isEmpty())
            return text;
    }
    if (settings.imageSourceFilter & SourceFilter_ImageInverted) {
        const QImage inverted = invertedLuminance(view);
        return readView(ZXing::ImageView(inverted.constBits(), inverted.width(), inverted.height(),
                                         ZXing::ImageFormat::Lum, int(inverted.bytesPerLine())),
                        hints);
    }
    return {};
}

QString QZXing::decode(const QImage &image, bool tryHarder)
{
    Settings settings;
    settings.tryHarder = tryHarder;
    return decode(image, settings);
}

void QZXing::setEnabledDecoders(int formats)
{
    if (m_settings.enabledDecoders == formats)
        return;
    m_settings.enabledDecoders = formats;
    emit enabledDecodersChanged();
}

void QZXing::setImageSourceFilter(int filter)
{
    if (m_settings.imageSourceFilter == filter)
        return;
    m_settings.imageSourceFilter = filter;
    emit imageSourceFilterChanged();
}

void QZXing::setTryHarder(bool tryHarder)
{
    if (m_settings.tryHarder == tryHarder)
        return;
    m_settings.tryHarder = tryHarder;
    emit tryHarderChanged();
}

void QZXing::setTryHarderType(int type)
{
    if (m_settings.tryHarderType == type)
        return;
    m_settings.tryHarderType = type;
    emit tryHarderTypeChanged();
}

QString QZXing::decodeImage(const QImage &image)
{
    emit decodingStarted();
    const QString tag = decode(image, m_settings);
    emit decodingFinished(!tag.isEmpty());
    if (!tag.isEmpty())
        emit tagFound(tag);
    return tag;
}
