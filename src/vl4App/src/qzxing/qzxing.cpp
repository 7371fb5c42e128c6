#include "qzxing/qzxing.h"

#include "qzxing/qzxingfilter.h"

#include <QQmlEngine>

// Texts come out as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

QZXing::QZXing(QObject *parent) : QObject(parent)
{
}

void QZXing::registerQMLTypes()
{
    qmlRegisterType<QZXing>("QZXing", 3, 3, "QZXing");
    qmlRegisterType<QZXingFilter>("QZXing", 3, 3, "QZXingFilter");
}

QString QZXing::decode(const QImage &image, bool tryHarder)
{
    if (image.isNull())
        return {};
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(tryHarder);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

void QZXing::setTryHarder(bool tryHarder)
{
    if (m_tryHarder == tryHarder)
        return;
    m_tryHarder = tryHarder;
    emit tryHarderChanged();
}

QString QZXing::decodeImage(const QImage &image)
{
    emit decodingStarted();
    const QString tag = decode(image, m_tryHarder);
    emit decodingFinished(!tag.isEmpty());
    if (!tag.isEmpty())
        emit tagFound(tag);
    return tag;
}
