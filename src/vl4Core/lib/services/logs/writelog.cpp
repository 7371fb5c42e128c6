#include "services/logs/writelog.h"

#include <QDebug>
#include <QMessageLogger>
#include <QReadWriteLock>

#include <memory>

namespace {

QReadWriteLock &sinkLock()
{
    static QReadWriteLock lock;
    return lock;
}

std::shared_ptr<const LogSink> &currentSink()
{
    static std::shared_ptr<const LogSink> sink;
    return sink;
}

QString fileNameOnly(const QString &file)
{
    const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    return slash < 0 ? file : file.mid(slash + 1);
}

void writeToMessageOutput(const QString &text, const QString &file, const QString &function, int line,
                          int level)
{
    static const char *const tags[] = {"[DEBUG]", "[INFO]", "[WARNING]", "[CRITICAL]"};
    const QString record = QStringLiteral("%1 %2:%3 %4 %5")
                               .arg(QLatin1String(tags[level]), file, QString::number(line), function, text);
    const QByteArray fileUtf8 = file.toUtf8();
    const QByteArray functionUtf8 = function.toUtf8();
    const QMessageLogger logger(fileUtf8.constData(), line, functionUtf8.constData());
    switch (level) {
    case LogLevel::Debug:
        logger.debug().noquote() << record;
        break;
    case LogLevel::Info:
        logger.info().noquote() << record;
        break;
    case LogLevel::Warning:
        logger.warning().noquote() << record;
        break;
    default:
        logger.critical().noquote() << record;
        break;
    }
}

} // namespace

void writeLog(const QString &text, const QString &file, const QString &function, int line, int level)
{
    std::shared_ptr<const LogSink> sink;
    {
        QReadLocker locker(&sinkLock());
        sink = currentSink();
    }
    const QString fileName = fileNameOnly(file);
    if (sink) {
        // A failing sink must not take the caller down with it: logging never fails.
        try {
            (*sink)(text, fileName, function, line, level);
        } catch (...) {
        }
        return;
    }
    if (level < LogLevel::Debug || level > LogLevel::Critical)
        return;
    writeToMessageOutput(text, fileName, function, line, level);
}

void setLogSink(LogSink sink)
{
    auto installed = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    QWriteLocker locker(&sinkLock());
    currentSink() = std::move(installed);
}
