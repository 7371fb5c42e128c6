#pragma once

#include "appcore/iservice.h"

#include <QFuture>
#include <QSqlQuery>
#include <QString>

#include <memory>

class AppEnv;
class LogWriter;

// The process's one log destination while it lives: it owns the log store, receives every record of
// writeLog() and every message of Qt, QML and the logging categories, prints each on standard output
// with its level in front and stores it. Device tracing follows the log configuration.
class ILogService : public IService
{
    Q_OBJECT
public:
    // Installs the record hook and the Qt message handler; the store opens with startWriter().
    ILogService(AppEnv *env, QObject *parent);
    // A stand-in that installs and stores nothing.
    explicit ILogService(QObject *parent = nullptr);
    // Removes the hook and the handler, then stores what is still queued.
    ~ILogService() override;

    // Drops the tables of the log database; nothing is stored until startWriter() runs again.
    virtual void clearLogs();
    // Opens the log database and applies its migrations, creating the tables that are missing.
    virtual void startWriter();
    // Unsent rows, the oldest first: at most 100, of every level.
    QFuture<QSqlQuery> readLogs();

    LogWriter *logWriter() const { return writer.get(); }

    // The lowest level of a writeLog() record that is stored (100: none); Qt's messages are always stored.
    static void setMinStoredLevel(int level);
    static int minStoredLevel();

public slots:
    // Switches the device traces of the current log configuration on and the others off.
    void applyTraceRules();

protected:
    AppEnv *env = nullptr;
    std::unique_ptr<LogWriter> writer;

private:
    bool m_ownsSink = false;
};

// The hook of writeLog() while a log service lives: prints "file line function text" and stores
// the text when the level reaches the stored minimum.
void logServiceSink(const QString &text, const QString &file, const QString &function, int line, int level);
// Qt's message handler while a log service lives: prints and stores every message; a message of a
// "vl.trace.<device>" category becomes "[TRACE][<DEVICE>] seq=.. ms=.. thr=.. <message>" stored
// with the device as its category.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
// One line on standard output: "[DEBUG] ", "[INFO] ", "[WARNING] ", "[CRITICAL] " or "[FATAL] ", then
// the text; other levels print nothing.
void printLogLine(int level, const QString &text);
