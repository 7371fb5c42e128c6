#pragma once

#include "qzxing/qzxing.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVideoFrame>
#include <QVideoSink>

// Reads codes from the frames of a camera's video sink, from the frame's own bytes: its colours, or
// the luminance plane of a YUV frame. A frame that arrives while the previous
// one is still being decoded is skipped, so a slow decode never holds the camera up.
class QZXingFilter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QZXing *decoder READ decoder CONSTANT)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QRectF captureRect READ captureRect WRITE setCaptureRect NOTIFY captureRectChanged)
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    Q_PROPERTY(bool decoding READ isDecoding NOTIFY isDecodingChanged)
public:
    explicit QZXingFilter(QObject *parent = nullptr);

    QZXing *decoder() { return &m_decoder; }
    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    // The part of the frame to read, in frame pixels; the whole frame when empty.
    QRectF captureRect() const { return m_captureRect; }
    void setCaptureRect(const QRectF &rect);
    // How far the picture is turned on screen, in degrees clockwise (whole quarter turns, as a video
    // output turns it); frames are turned the same way before they are read.
    int orientation() const { return m_orientation; }
    void setOrientation(int degrees);
    bool isDecoding() const { return m_decoding; }

public slots:
    void processFrame(const QVideoFrame &frame);

signals:
    void videoSinkChanged();
    void captureRectChanged();
    void orientationChanged();
    void isDecodingChanged();
    void decodingStarted();
    void decodingFinished(bool succeeded, int decodeTime);

private:
    void setDecoding(bool decoding);

    QZXing m_decoder;
    QPointer<QVideoSink> m_sink;
    QRectF m_captureRect;
    int m_orientation = 0;
    bool m_decoding = false;
};
