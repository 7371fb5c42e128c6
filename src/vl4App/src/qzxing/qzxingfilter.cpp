#include "qzxing/qzxingfilter.h"

#include <QElapsedTimer>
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

    setDecoding(true);
    emit decodingStarted();
    emit m_decoder.decodingStarted();
    const bool tryHarder = m_decoder.tryHarder();
    QtConcurrent::run([image, tryHarder] {
        QElapsedTimer timer;
        timer.start();
        const QString tag = QZXing::decode(image, tryHarder);
        return qMakePair(tag, int(timer.elapsed()));
    }).then(this, [this](QPair<QString, int> outcome) {
        setDecoding(false);
        const bool found = !outcome.first.isEmpty();
        emit decodingFinished(found, outcome.second);
        emit m_decoder.decodingFinished(found);
        if (found)
            emit m_decoder.tagFound(outcome.first);
    });
}
