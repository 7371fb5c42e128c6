#include "qzxing/qzxingfilter.h"
#include "shared/alivecontinuation.h"

#include <QElapsedTimer>
#include <QtConcurrent>

#include <cstring>

namespace {

// How zxing-cpp reads the first plane of a frame: the colour bytes in memory order, or the plane of
// luminance that the planar and semi-planar formats of cameras begin with.
ZXing::ImageFormat layoutOf(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return ZXing::ImageFormat::XRGB;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return ZXing::ImageFormat::BGRX;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return ZXing::ImageFormat::XBGR;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return ZXing::ImageFormat::RGBX;
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_Y8:
        return ZXing::ImageFormat::Lum;
    default:
        return ZXing::ImageFormat::None;
    }
}

// The frame's own bytes, copied out of the camera's buffer so that a worker reads them after the
// frame is gone. A format of other bytes (packed YUV, 16-bit planes, JPEG) is read from its picture.
QZXing::Pixels pixelsOf(QVideoFrame frame)
{
    const ZXing::ImageFormat layout = layoutOf(frame.pixelFormat());
    if (layout == ZXing::ImageFormat::None || !frame.map(QVideoFrame::ReadOnly))
        return QZXing::Pixels::of(frame.toImage());
    const bool luminance = layout == ZXing::ImageFormat::Lum;
    QImage bytes(frame.width(), frame.height(), luminance ? QImage::Format_Grayscale8 : QImage::Format_RGBX8888);
    const qsizetype lineBytes = qsizetype(frame.width()) * (luminance ? 1 : 4);
    const qsizetype stride = frame.bytesPerLine(0);
    const bool whole = !bytes.isNull() && frame.bits(0) && stride >= lineBytes
                       && frame.mappedBytes(0) >= stride * (frame.height() - 1) + lineBytes;
    if (whole) {
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(bytes.scanLine(y), frame.bits(0) + y * stride, size_t(lineBytes));
    }
    frame.unmap();
    if (!whole)
        return {};
    return {bytes, layout};
}

} // namespace

QZXingFilter::QZXingFilter(QObject *parent) : QObject(parent)
{
}

void QZXingFilter::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink)
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QZXingFilter::processFrame);
    emit videoSinkChanged();
}

void QZXingFilter::setCaptureRect(const QRectF &rect)
{
    if (m_captureRect == rect)
        return;
    m_captureRect = rect;
    emit captureRectChanged();
}

void QZXingFilter::setOrientation(int degrees)
{
    if (m_orientation == degrees)
        return;
    m_orientation = degrees;
    emit orientationChanged();
}

void QZXingFilter::setDecoding(bool decoding)
{
    if (m_decoding == decoding)
        return;
    m_decoding = decoding;
    emit isDecodingChanged();
}

void QZXingFilter::processFrame(const QVideoFrame &frame)
{
    if (m_decoding || !frame.isValid())
        return;
    const QZXing::Pixels pixels = pixelsOf(frame);
    if (pixels.bytes.isNull())
        return;
    const QRect area = m_captureRect.toRect().intersected(pixels.bytes.rect());
    const QRect read = !m_captureRect.isEmpty() && !area.isEmpty() ? area : pixels.bytes.rect();
    // A video output turns its picture by quarter turns only.
    const int quarterTurns = ((m_orientation / 90) % 4 + 4) % 4;

    setDecoding(true);
    emit decodingStarted();
    emit m_decoder.decodingStarted();
    const QZXing::Settings settings = m_decoder.settings();
    thenWhileAlive(QtConcurrent::run([pixels, read, quarterTurns, settings] {
        QElapsedTimer timer;
        timer.start();
        const ZXing::ImageView view = pixels.view()
                                          .cropped(read.x(), read.y(), read.width(), read.height())
                                          .rotated(quarterTurns * 90);
        const QString tag = QZXing::decode(view, settings);
        return qMakePair(tag, int(timer.elapsed()));
    }), this, [this](QPair<QString, int> outcome) {
        setDecoding(false);
        const bool found = !outcome.first.isEmpty();
        emit decodingFinished(found, outcome.second);
        emit m_decoder.decodingFinished(found);
        if (found)
            emit m_decoder.tagFound(outcome.first);
    });
}
