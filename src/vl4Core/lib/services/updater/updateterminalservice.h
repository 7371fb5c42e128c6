#pragma once

#include "appcore/iservice.h"
#include "shared/exceptions/appexception.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class AppEnv;

// A failure of the update check: the code says which.
class UpdaterException : public AppException
{
    Q_DECLARE_TR_FUNCTIONS(UpdaterException)
public:
    explicit UpdaterException(int code, int detail = 0, const QString &text = QString())
        : m_code(code), m_detail(detail), m_text(text) {}

    void raise() const override { throw *this; }
    UpdaterException *clone() const override { return new UpdaterException(*this); }

    QString message() const override;
    QString description() const override;
    int code() const { return m_code; }

private:
    int m_code;
    int m_detail;
    QString m_text;
};

struct UpdateArchive
{
    QString name;
    QUrl url;
};

// Keeps the installed program up to date from the update repository: once per start it reads the
// repository's index, and when a newer build is there it downloads its archives, checks each against
// its checksum file and asks the user whether to restart. On yes an installer script extracts the
// archives beside the program, puts the new build in place only when they were extracted whole, and starts
// the program again; an update it could not install is reported at the next start. An install cut on its way
// is settled by the program's next start (UpdateStage) or by the next install, whichever comes first.
class UpdateTerminalService : public IService
{
    Q_OBJECT
public:
    // Starts the installer detached with its arguments, and hands it the descriptor given (never 8 itself) as
    // its descriptor 8, which it holds for as long as it works: the program sees the install's end as that
    // descriptor closes; -1 hands nothing. Gives the installer's process id, this process's child, or 0 when it
    // did not start.
    using Runner = std::function<qint64(const QString &program, const QStringList &arguments, int installWatch)>;

    explicit UpdateTerminalService(AppEnv *env, QObject *parent = nullptr);
    // Stops a check that is still running and waits for it: its waits for the network end at once.
    ~UpdateTerminalService() override;

    // The update host: the platform setting "updater/host", else the terminal's own repository host.
    // An empty host switches the check off.
    static QString configuredHost();
    void setHost(const QString &host) { m_host = host; }
    void setRunner(Runner runner) { m_runner = std::move(runner); }
    // The installed program the update is for: the running executable unless told otherwise.
    void setProgramFile(const QString &programFile) { m_programFile = programFile; }
    // How long a download may go without data before it is given up.
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }
    // How long the program that starts an install waits at most for the install to hold the program's folder.
    void setInstallTakesOverTimeout(int ms) { m_installTakesOverMs = ms; }
    // The folder of this user's downloaded update, its installer and the reason of a failed install.
    static QString localUpdateFolder();
    QString updateFolder() const { return m_updateFolder; }
    QString archiveFolder() const { return m_archiveFolder; }
    QList<UpdateArchive> archives() const { return m_archives; }
    // The installer script as it is written beside the archives.
    static QString installerScript();

public slots:
    void run() override;
    void stop() override {}

private:
    void reportFailedInstall();
    void reportNotInstalled();
    QFuture<bool> checkUpdate();
    bool indexOffersUpdate(QFuture<bool> found);
    bool readIndex(const QByteArray &body);
    void prepareArchiveFolder();
    bool downloadArchives();
    bool verifyArchive(const QString &path, const QUrl &url);
    QString fileSha1(const QString &path) const;
    QString fetchSha1(const QUrl &url);
    QByteArray download(const QUrl &url, const QString &toFile);
    void installUpdate();
    void quitOnceTheInstallTakesOver(int installWatch, qint64 install);
    void discardUpdate();

    AppEnv *m_env;
    QString m_packageName;
    QString m_packageVersion;
    QList<UpdateArchive> m_archives;
    QString m_updateFolder;
    QString m_archiveFolder;
    QString m_host;
    QString m_programFile;
    Runner m_runner;
    int m_stallTimeoutMs = 60000;
    int m_installTakesOverMs;
    // The check of run() on a pool thread, and how it is told to stop.
    QFuture<void> m_check;
    std::atomic_bool m_stopping{false};
    QMutex m_stopLock;
    QWaitCondition m_stopWake;
};
