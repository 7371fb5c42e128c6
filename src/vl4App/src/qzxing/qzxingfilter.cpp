#include "qzxing/qzxingfilter.h"
#include "shared/alivecontinuation.h"

#include <QElapsedTimer>
#include <QTransform>
#include <QtConcurrent>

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
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    const QRect area = m_captureRect.toRect().intersected(image.rect());
    if (!m_captureRect.isEmpty() && !area.isEmpty())
        image = image.copy(area);
    if (m_orientation % 360 != 0)
        image = image.transformed(QTransform().rotate(m_orientation));

    setDecoding(true);
    emit decodingStarted();
    emit m_decoder.decodingStarted();
    const QZXing::Settings settings = m_decoder.settings();
    thenWhileAlive(QtConcurrent::run([image, settings] {
        QElapsedTimer timer;
        timer.start();
        const QString tag = QZXing::decode(image, settings);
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
