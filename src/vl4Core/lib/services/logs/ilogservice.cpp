#include "services/logs/ilogservice.h"

#include "services/env/appenv.h"
#include "services/logs/logwriter.h"
#include "services/logs/writelog.h"
#include "services/logs/logsinkstate.h"

#include <QLoggingCategory>
#include <QThread>
#include <QTime>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<ILogService *> logServiceInstance{nullptr};
std::atomic<int> storedLevelFloor{0};
std::atomic<quint64> traceSequence{0};
// The handler that was there before the service's, given back when the service goes.
QtMessageHandler previousHandler = nullptr;

const QString tracePrefix = QStringLiteral("vl.trace.");

// Set while this thread is inside the hook or the handler: a message raised meanwhile (by Qt, while
// the record is handed on) is printed only, so the handler never calls itself.
thread_local bool t_inLogHandler = false;

class HandlerScope
{
public:
    HandlerScope() { t_inLogHandler = true; }
    ~HandlerScope() { t_inLogHandler = false; }
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;
};

bool mayStore()
{
    return !t_inLogHandler && !LogWriter::isStoringThread();
}

int levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::Info;
    case QtWarningMsg:
        return LogLevel::Warning;
    case QtCriticalMsg:
        return LogLevel::Critical;
    case QtFatalMsg:
        return LogLevel::Fatal;
    }
    return LogLevel::Critical;
}

} // namespace

void printLogLine(int level, const QString &text)
{
    static const char *const prefixes[] = {"[DEBUG] ", "[INFO] ", "[WARNING] ", "[CRITICAL] ", "[FATAL] "};
    if (level < LogLevel::Debug || level > LogLevel::Fatal)
        return;
    QByteArray line(prefixes[level]);
    line += text.toLocal8Bit();
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void logServiceSink(const QString &text, const QString &file, const QString &function, int line, int level)
{
    printLogLine(level, QStringLiteral("%1 %2 %3 %4").arg(file, QString::number(line), function, text));
    if (level < storedLevelFloor.load() || !mayStore())
        return;
    const HandlerScope scope;
    if (ILogService *service = logServiceInstance.load(); service && service->logWriter())
        service->logWriter()->write(text, file, function, line, level);
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const int level = levelOf(type);
    const QString categoryName = context.category ? QString::fromUtf8(context.category) : QString();
    QString text = message;
    QString category;
    if (categoryName.startsWith(tracePrefix)) {
        category = categoryName.mid(tracePrefix.size());
        text = QStringLiteral("[TRACE][%1] seq=%2 ms=%3 thr=%4 %5")
                   .arg(category.toUpper(), QString::number(++traceSequence),
                        QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")),
                        QString::number(quintptr(QThread::currentThreadId()), 16), message);
    }
    printLogLine(level, text);
    if (!mayStore())
        return;
    const HandlerScope scope;
    if (ILogService *service = logServiceInstance.load(); service && service->logWriter())
        service->logWriter()->write(text, context.file ? QString::fromUtf8(context.file) : QString(),
                                    context.function ? QString::fromUtf8(context.function) : QString(),
                                    context.line, level, category);
}

ILogService::ILogService(AppEnv *env, QObject *parent)
    : IService(parent), env(env), writer(std::make_unique<LogWriter>())
{
    logServiceInstance.store(this);
    previousHandler = qInstallMessageHandler(logMessageHandler);
    // A recorder that already receives the records (as tests install) keeps them.
    m_ownsSink = !hasLogSink();
    if (m_ownsSink)
        setLogSink(logServiceSink);
    connect(&env->logConfig, &PrivateEnvVariable::changed, this, &ILogService::applyTraceRules);
    applyTraceRules();
}

ILogService::ILogService(QObject *parent) : IService(parent) {}

ILogService::~ILogService()
{
    if (!writer)
        return;
    ILogService *self = this;
    logServiceInstance.compare_exchange_strong(self, nullptr);
    qInstallMessageHandler(previousHandler);
    if (m_ownsSink)
        setLogSink({});
    writer.reset();
}

void ILogService::clearLogs()
{
    if (writer)
        writer->clear();
}

void ILogService::startWriter()
{
    if (!writer)
        return;
    logServiceInstance.store(this);
    writer->start();
}

QFuture<QSqlQuery> ILogService::readLogs()
{
    return writer ? writer->read(100, 0) : QFuture<QSqlQuery>();
}

void ILogService::setMinStoredLevel(int level)
{
    storedLevelFloor.store(level);
}

int ILogService::minStoredLevel()
{
    return storedLevelFloor.load();
}

void ILogService::applyTraceRules()
{
    if (env)
        QLoggingCategory::setFilterRules(env->logConfig.get().traceRules());
}
