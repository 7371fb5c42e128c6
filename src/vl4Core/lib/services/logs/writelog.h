#pragma once

#include <QString>

#include <functional>

// Levels of a log record, as the log store keeps them.
namespace LogLevel {
constexpr int Debug = 0;
constexpr int Info = 1;
constexpr int Warning = 2;
constexpr int Critical = 3;
} // namespace LogLevel

// Receives every record once the log service is running: text, source file name (without folders),
// function name, line and level.
using LogSink = std::function<void(const QString &text, const QString &file, const QString &function,
                                   int line, int level)>;

// Writes one structured record ("[TAG][SUB] op=... status=..."). Until a sink is installed the record
// goes to the Qt message output with "[DEBUG]", "[INFO]", "[WARNING]" or "[CRITICAL]" in front.
// Never fails; callable from any thread. A path given as the file is cut to its file name.
void writeLog(const QString &text, const QString &file, const QString &function, int line, int level);

// Installs the sink of the log service; an empty sink returns to the Qt message output.
void setLogSink(LogSink sink);
