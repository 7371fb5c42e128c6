#pragma once

#include <QByteArray>
#include <QDebug>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <string>

// Levels of a log record, as the log store keeps them.
namespace LogLevel {
constexpr int Debug = 0;
constexpr int Info = 1;
constexpr int Warning = 2;
constexpr int Critical = 3;
// Only messages of Qt's own output reach the store with this level.
constexpr int Fatal = 4;
} // namespace LogLevel

// Receives every record once the log service is running: text, source file name (without folders),
// function name, line and level.
using LogSink = std::function<void(const QString &text, const QString &file, const QString &function,
                                   int line, int level)>;

// Writes one structured record ("[TAG][SUB] op=... status=..."). Until a sink is installed the record
// goes to the Qt message output as the level's tag ("[DEBUG]", "[INFO]", "[WARNING]" or "[CRITICAL]"),
// the file, the line, the function and the text in quotes, separated by spaces; other levels are
// dropped there. Once a sink is installed it receives every record unchanged, whatever its level.
// Never fails; callable from any thread. A path given as the file is cut to its file name.
void writeLog(const QString &text, const QString &file, const QString &function, int line, int level);

// Installs the sink of the log service; an empty sink returns to the Qt message output.
void setLogSink(LogSink sink);

// Marks the entry of a function: one debug record "call" when constructed, nothing when destroyed.
class LogScope
{
public:
    LogScope(const char *file, const char *function, int line);

    LogScope(const LogScope &) = delete;
    LogScope &operator=(const LogScope &) = delete;

private:
    std::string m_file;
    std::string m_function;
    int m_line;
};

// Device trace categories: their debug messages stay off until the log configuration switches
// tracing of the device on ("vl.trace.<device>.debug=true").
const QLoggingCategory &lcTraceScanner();
const QLoggingCategory &lcTraceScale();
const QLoggingCategory &lcTraceAcquiring();

// A bounded dump of device bytes for a trace: "n=<size> hex=[..] ascii=[..]", the whole array up to
// 512 bytes, else its first 128 bytes and " truncated=<bytes left out>". The stream's spacing and
// quoting are restored afterwards.
QDebug dumpBytes(QDebug stream, const QByteArray &bytes);
