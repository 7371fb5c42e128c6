#include "services/updater/updatestage.h"

#include "services/logs/writelog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// The installer script's own answers when it settles a stage.
constexpr int kSettledUnchanged = 0;
constexpr int kSettledNew = 3;
constexpr int kSettledOld = 4;

void logSettled(const QString &status, const QString &detail)
{
    writeLog(QStringLiteral("[UPDATER] op=resume status=%1 %2").arg(status, detail), QStringLiteral("updatestage"),
             QStringLiteral("UpdateStage::settle"), __LINE__, status == QLatin1String("ok") ? LogLevel::Info
                                                                                           : LogLevel::Warning);
}

} // namespace

QString UpdateStage::folderOf(const QString &programFolder)
{
    return programFolder + QStringLiteral("/.update_stage");
}

UpdateStage::Outcome UpdateStage::settle(const QString &programFile, const QString &archiveFolder, int timeoutMs)
{
    const QDir stage(folderOf(QFileInfo(programFile).absolutePath()));
    if (!stage.exists())
        return Outcome::Nothing;
    const QString keptScript = stage.filePath(QStringLiteral("update.sh"));
    if (!QFileInfo::exists(keptScript)) {
        // The script is kept before the install writes its plan and removed after the plan and the old
        // entries: without it the stage holds the new build only, or the marker of a settled install.
        if (stage.exists(QStringLiteral("plan")) || stage.exists(QStringLiteral("old"))) {
            logSettled(QStringLiteral("error"), QStringLiteral("code=no-installer"));
            return Outcome::Unsettled;
        }
        QDir(stage).removeRecursively();
        return Outcome::Nothing;
    }
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("sh"), {keptScript, QStringLiteral("--resume"), programFile, archiveFolder});
    // A resume cut by the time limit is one more cut, which the next start settles again.
    const bool finished = script.waitForFinished(timeoutMs);
    if (!finished) {
        script.kill();
        script.waitForFinished(5000);
    }
    const int answer = finished && script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    switch (answer) {
    case kSettledUnchanged:
        return Outcome::Nothing;
    case kSettledNew:
        logSettled(QStringLiteral("ok"), QStringLiteral("build=new"));
        return Outcome::NewBuild;
    case kSettledOld:
        logSettled(QStringLiteral("ok"), QStringLiteral("build=old"));
        return Outcome::OldBuild;
    default:
        logSettled(QStringLiteral("error"), QStringLiteral("code=%1").arg(answer));
        return Outcome::Unsettled;
    }
}
