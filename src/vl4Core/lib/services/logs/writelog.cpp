#include "services/logs/writelog.h"
#include "services/logs/logsinkstate.h"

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

std::shared_ptr<const LogSink> installedSink()
{
    QReadLocker locker(&sinkLock());
    return currentSink();
}

// The record as the Qt message output shows it before the log service is there: the tag, the file,
// the line, the function and the text as a quoted string, separated by single spaces.
void writeToMessageOutput(const QString &text, const QString &file, const QString &function, int line,
                          int level)
{
    static const char *const tags[] = {"[DEBUG]", "[INFO]", "[WARNING]", "[CRITICAL]"};
    const QByteArray fileUtf8 = file.toUtf8();
    const QByteArray functionUtf8 = function.toUtf8();
    const QMessageLogger logger;
    const auto write = [&](QDebug stream) {
        stream << tags[level] << fileUtf8.constData() << line << functionUtf8.constData() << text;
    };
    switch (level) {
    case LogLevel::Debug:
        write(logger.debug());
        break;
    case LogLevel::Info:
        write(logger.info());
        break;
    case LogLevel::Warning:
        write(logger.warning());
        break;
    default:
        write(logger.critical());
        break;
    }
}

} // namespace

void writeLog(const QString &text, const QString &file, const QString &function, int line, int level)
{
    const std::shared_ptr<const LogSink> sink = installedSink();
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

bool hasLogSink()
{
    return installedSink() != nullptr;
}

void setLogSink(LogSink sink)
{
    auto installed = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    QWriteLocker locker(&sinkLock());
    currentSink() = std::move(installed);
}

LogScope::LogScope(const char *file, const char *function, int line)
    : m_file(file ? file : ""), m_function(function ? function : ""), m_line(line)
{
    const QString fileName = fileNameOnly(QString::fromUtf8(m_file.c_str()));
    if (const std::shared_ptr<const LogSink> sink = installedSink()) {
        try {
            (*sink)(QStringLiteral("call"), fileName, QString::fromUtf8(m_function.c_str()), m_line, LogLevel::Debug);
        } catch (...) {
        }
        return;
    }
    QMessageLogger().debug() << "[DEBUG]" << fileName.toUtf8().constData() << m_line << m_function.c_str() << "call";
}

namespace {
Q_LOGGING_CATEGORY(traceScanner, "vl.trace.scanner", QtInfoMsg)
Q_LOGGING_CATEGORY(traceScale, "vl.trace.scale", QtInfoMsg)
Q_LOGGING_CATEGORY(traceAcquiring, "vl.trace.acquiring", QtInfoMsg)
} // namespace

const QLoggingCategory &lcTraceScanner()
{
    return traceScanner();
}

const QLoggingCategory &lcTraceScale()
{
    return traceScale();
}

const QLoggingCategory &lcTraceAcquiring()
{
    return traceAcquiring();
}

QDebug dumpBytes(QDebug stream, const QByteArray &bytes)
{
    constexpr qsizetype wholeUpTo = 512;
    constexpr qsizetype headOfLonger = 128;
    const QDebugStateSaver saver(stream);
    stream.nospace().noquote();
    const QByteArray shown = bytes.size() <= wholeUpTo ? bytes : bytes.left(headOfLonger);
    QByteArray printable = shown;
    for (char &byte : printable)
        if (byte < 0x20 || byte > 0x7E)
            byte = '.';
    stream << "n=" << bytes.size() << " hex=[" << shown.toHex(' ').toUpper().constData() << "] ascii=["
           << printable.constData() << "]";
    if (shown.size() < bytes.size())
        stream << " truncated=" << bytes.size() - shown.size();
    return stream;
}
