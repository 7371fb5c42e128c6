#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <ZXing/ImageView.h>

// The barcode decoder that the scanner views use: QR codes and the usual one- and
// two-dimensional codes, read from an image.
class QZXing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int enabledDecoders READ enabledDecoders WRITE setEnabledDecoders NOTIFY enabledDecodersChanged)
    Q_PROPERTY(int imageSourceFilter READ imageSourceFilter WRITE setImageSourceFilter NOTIFY imageSourceFilterChanged)
    Q_PROPERTY(bool tryHarder READ tryHarder WRITE setTryHarder NOTIFY tryHarderChanged)
    Q_PROPERTY(int tryHarderType READ tryHarderType WRITE setTryHarderType NOTIFY tryHarderTypeChanged)
public:
    // Code formats as bits of enabledDecoders; no bit set reads every format.
    enum DecoderFormat {
        DecoderFormat_None = 0,
        DecoderFormat_Aztec = 1 << 1,
        DecoderFormat_CODABAR = 1 << 2,
        DecoderFormat_CODE_39 = 1 << 3,
        DecoderFormat_CODE_128 = 1 << 5,
        DecoderFormat_DATA_MATRIX = 1 << 6,
        DecoderFormat_EAN_8 = 1 << 7,
        DecoderFormat_EAN_13 = 1 << 8,
        DecoderFormat_ITF = 1 << 9,
        DecoderFormat_PDF_417 = 1 << 11,
        DecoderFormat_QR_CODE = 1 << 12,
        DecoderFormat_UPC_A = 1 << 15,
    };
    Q_ENUM(DecoderFormat)

    // Which pictures of a frame are read: as it is, and with its colours inverted (a code printed
    // light on dark).
    enum SourceFilter {
        SourceFilter_ImageNormal = 1 << 1,
        SourceFilter_ImageInverted = 1 << 2,
    };
    Q_ENUM(SourceFilter)

    enum TryHarderBehaviour {
        TryHarderBehaviour_ThoroughScanning = 1 << 1,
    };
    Q_ENUM(TryHarderBehaviour)

    // What one decoding needs, copied so that a worker thread can decode while QML changes the
    // decoder.
    struct Settings
    {
        int enabledDecoders = DecoderFormat_None;
        int imageSourceFilter = SourceFilter_ImageNormal;
        bool tryHarder = false;
        int tryHarderType = TryHarderBehaviour_ThoroughScanning;
    };

    // A picture's own bytes and the layout zxing-cpp reads them in (the colour bytes in their order, or
    // one byte of luminance): a camera frame's plane or a picture's pixels, never a grey conversion of
    // Qt's, which is colour-managed and reads a red or blue code far lighter than the decoder does.
    struct Pixels
    {
        QImage bytes;
        ZXing::ImageFormat layout = ZXing::ImageFormat::None;

        static Pixels of(const QImage &image);
        ZXing::ImageView view() const;
    };

    explicit QZXing(QObject *parent = nullptr);

    // Registers QZXing and QZXingFilter in QML module "QZXing" 3.3, once per process.
    static void registerQMLTypes();

    // The text of the first code found in the image; empty when none is found. Safe on any thread.
    static QString decode(const QImage &image, const Settings &settings);
    static QString decode(const QImage &image, bool tryHarder);
    // The same for a view over a picture's bytes (a part of them, turned).
    static QString decode(const ZXing::ImageView &view, const Settings &settings);

    Settings settings() const { return m_settings; }
    int enabledDecoders() const { return m_settings.enabledDecoders; }
    void setEnabledDecoders(int formats);
    int imageSourceFilter() const { return m_settings.imageSourceFilter; }
    void setImageSourceFilter(int filter);
    bool tryHarder() const { return m_settings.tryHarder; }
    void setTryHarder(bool tryHarder);
    int tryHarderType() const { return m_settings.tryHarderType; }
    void setTryHarderType(int type);

    // Decodes on the calling thread and reports through the signals.
    Q_INVOKABLE QString decodeImage(const QImage &image);

signals:
    void enabledDecodersChanged();
    void imageSourceFilterChanged();
    void tryHarderChanged();
    void tryHarderTypeChanged();
    void decodingStarted();
    void decodingFinished(bool succeeded);
    void tagFound(QString tag);

private:
    Settings m_settings;
};
