// What the sign-in suites need beyond the core: the log records written while they run, and camera
// frames of generated codes pushed into a scanner's video sink. QML module SignInFixture 1.0.
#include "services/logs/writelog.h"

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoSink>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

class LogRecords : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void append(const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        m_records.append(text);
    }

    // The records written so far that hold the text.
    Q_INVOKABLE QStringList matching(const QString &text) const
    {
        QMutexLocker lock(&m_mutex);
        QStringList found;
        for (const QString &record : m_records) {
            if (record.contains(text))
                found.append(record);
        }
        return found;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_records;
};

class CodeFrames : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands the sink one frame showing the text as a code: "qr" or "ean13"; inverted draws it light
    // on dark. False when the sink is missing or the text cannot be encoded.
    Q_INVOKABLE bool push(QObject *videoSink, const QString &text, const QString &format = QStringLiteral("qr"),
                          bool inverted = false) const
    {
        auto *sink = qobject_cast<QVideoSink *>(videoSink);
        if (!sink)
            return false;
        const bool qr = format == QLatin1String("qr");
        QImage image;
        try {
            const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(qr ? ZXing::BarcodeFormat::QRCode
                                                                      : ZXing::BarcodeFormat::EAN13)
                                              .setMargin(10)
                                              .setEncoding(ZXing::CharacterSet::UTF8)
                                              .encode(text.toStdWString(), 300, qr ? 300 : 120);
            image = QImage(bits.width(), bits.height(), QImage::Format_ARGB32);
            for (int y = 0; y < bits.height(); ++y) {
                for (int x = 0; x < bits.width(); ++x)
                    image.setPixel(x, y, bits.get(x, y) != inverted ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        } catch (const std::exception &) {
            return false;
        }
        QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRA8888));
        if (!frame.map(QVideoFrame::WriteOnly))
            return false;
        for (int y = 0; y < image.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), image.width() * 4);
        frame.unmap();
        sink->setVideoFrame(frame);
        return true;
    }
};

LogRecords *logRecords()
{
    static auto *records = new LogRecords(QCoreApplication::instance());
    return records;
}

void registerFixture()
{
    // Every record from here on, whatever its level, as the log service would receive it.
    setLogSink([](const QString &text, const QString &, const QString &, int, int) { logRecords()->append(text); });
    qmlRegisterSingletonType<LogRecords>("SignInFixture", 1, 0, "LogRecords", [](QQmlEngine *engine, QJSEngine *) {
        QQmlEngine::setObjectOwnership(logRecords(), QQmlEngine::CppOwnership);
        Q_UNUSED(engine);
        return logRecords();
    });
    qmlRegisterSingletonType<CodeFrames>("SignInFixture", 1, 0, "CodeFrames",
                                         [](QQmlEngine *engine, QJSEngine *) { return new CodeFrames(engine); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFixture)

#include "signinfixture.moc"
