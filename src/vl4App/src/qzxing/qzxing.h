#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// The barcode decoder that the scanner views use: QR codes and the usual one- and
// two-dimensional codes, read from an image.
class QZXing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool tryHarder READ tryHarder WRITE setTryHarder NOTIFY tryHarderChanged)
public:
    explicit QZXing(QObject *parent = nullptr);

    // Registers QZXing and QZXingFilter in QML module "QZXing" 3.3.
    static void registerQMLTypes();

    // The text of the first code found in the image; empty when none is found. Safe on any thread.
    static QString decode(const QImage &image, bool tryHarder);

    bool tryHarder() const { return m_tryHarder; }
    void setTryHarder(bool tryHarder);

    // Decodes on the calling thread and reports through the signals.
    Q_INVOKABLE QString decodeImage(const QImage &image);

signals:
    void tryHarderChanged();
    void decodingStarted();
    void decodingFinished(bool succeeded);
    void tagFound(QString tag);

private:
    bool m_tryHarder = false;
};
