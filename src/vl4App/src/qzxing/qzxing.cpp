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

QString readGray(const QImage &gray, const ZXing::DecodeHints &hints)
{
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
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

QString QZXing::decode(const QImage &image, const Settings &settings)
{
    if (image.isNull())
        return {};
    ZXing::DecodeHints hints;
    // With no bit set the decoder's own default, every format, stays.
    if (settings.enabledDecoders != DecoderFormat_None)
        hints.setFormats(formatsOf(settings.enabledDecoders));
    hints.setTryHarder(settings.tryHarder && (settings.tryHarderType & TryHarderBehaviour_ThoroughScanning));

    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const bool normal = settings.imageSourceFilter & SourceFilter_ImageNormal
                        || !(settings.imageSourceFilter & SourceFilter_ImageInverted);
    if (normal) {
        const QString text = readGray(gray, hints);
        if (!text.isEmpty())
            return text;
    }
    if (settings.imageSourceFilter & SourceFilter_ImageInverted) {
        gray.invertPixels();
        return readGray(gray, hints);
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
