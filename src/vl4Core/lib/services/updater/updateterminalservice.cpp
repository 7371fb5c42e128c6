#include "services/updater/updateterminalservice.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/vlapi/httprunners.h"
#include "shared/alivecontinuation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtConcurrent>

#include <memory>

namespace {

const QString kDefaultHost = QStringLiteral("updates.velmora.ru");
const QString kIndexPath = QStringLiteral("/terminal/master/repository/Updates.xml");
const QString kArchiveBase = QStringLiteral("/waiter/master/repository/");

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// A name that stays inside the archive folder: no separators, no parent step, no hidden file.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.')
           && name != QLatin1String("..");
}

} // namespace

QString UpdaterException::message() const
{
    switch (m_code) {
    case -4: return tr("Невозможно записать файл");
    case -3: return tr("Отсутствует подключение к интернету");
    case -2: return tr("Архивные материалы повреждены");
    default: return tr("Неизвестная ошибка");
    }
}

QString UpdaterException::description() const
{
    return m_code == -3 ? tr("Проверте подкоючение к интернету") : QString();
}

UpdateTerminalService::UpdateTerminalService(AppEnv *env, QObject *parent)
    : IService(parent), m_env(env), m_host(configuredHost())
{
    m_runner = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

UpdateTerminalService::~UpdateTerminalService()
{
    {
        QMutexLocker locker(&m_stopLock);
        m_stopping = true;
        m_stopWake.wakeAll();
    }
    m_check.waitForFinished();
}

QString UpdateTerminalService::configuredHost()
{
    QSettings settings;
    return settings.value(QStringLiteral("updater/host"), kDefaultHost).toString().trimmed();
}

QString UpdateTerminalService::localUpdateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/update_temp");
}

void UpdateTerminalService::run()
{
    m_updateFolder = localUpdateFolder();
    m_archiveFolder = m_updateFolder + QStringLiteral("/archive");
    reportFailedInstall();
    QDir(m_updateFolder).removeRecursively();
    if (m_host.isEmpty())
        return;
    // The service waits for this check before it goes, so the check may use it throughout.
    m_check = QtConcurrent::run([this] {
        try {
            if (m_stopping || !indexOffersUpdate(checkUpdate()))
                return;
            prepareArchiveFolder();
            if (!downloadArchives())
                throw UpdaterException(-2);
            if (m_stopping)
                return;
            emit request(tr("Доступно обновление"), tr("Обновление готово к установке. Перезапустить?"),
                         [this](bool yes) { yes ? installUpdate() : discardUpdate(); });
        } catch (const AppException &failure) {
            // A check given up because the service goes is no failure to report.
            if (m_stopping)
                return;
            writeLog(QStringLiteral("[UPDATER] op=run status=error msg=%1 desc=%2")
                         .arg(quoted(failure.message()), quoted(failure.description())),
                     QStringLiteral("updateterminalservice"),
                     QStringLiteral("UpdateTerminalService::run::<lambda_1>::operator ()"), 57, LogLevel::Warning);
        }
    });
}

// The installer leaves the reason of an update it could not install in the update folder and starts the
// program as it was; the program it started says so.
void UpdateTerminalService::reportFailedInstall()
{
    QFile failure(m_updateFolder + QStringLiteral("/update.failed"));
    if (!failure.open(QIODevice::ReadOnly))
        return;
    const QString reason = QString::fromUtf8(failure.read(4096)).simplified();
    failure.close();
    writeLog(QStringLiteral("[UPDATER] op=install status=error msg=%1").arg(quoted(reason)),
             QStringLiteral("updateterminalservice"), QStringLiteral("UpdateTerminalService::run"), __LINE__,
             LogLevel::Warning);
    emit error(tr("Не удалось установить обновление"), tr("Программа осталась в прежней версии."));
}

QFuture<bool> UpdateTerminalService::checkUpdate()
{
    QUrl index;
    index.setScheme(QStringLiteral("https"));
    index.setHost(m_host);
    index.setPath(kIndexPath);
    // Certificate checks stay on: what the index names is run as the program.
    // The answer is read where the reply ends, on the application's thread where the service lives, and the
    // reply is always released; a service gone by then reads nothing.
    const QPointer<UpdateTerminalService> self(this);
    return thenOnce(httpGet(QNetworkRequest(index), false), [self](QNetworkReply *reply) {
        const bool failed = !reply || reply->error() != QNetworkReply::NoError;
        const QByteArray body = failed ? QByteArray() : reply->readAll();
        if (reply)
            reply->deleteLater();
        if (failed)
            throw UpdaterException(-3);
        return self ? self->readIndex(body) : false;
    });
}

// Waits on the check's thread for the index to be read on the application's thread; a service that is
// going away stops waiting at once (that thread may be the one waiting for this check).
bool UpdateTerminalService::indexOffersUpdate(QFuture<bool> found)
{
    {
        QMutexLocker locker(&m_stopLock);
        while (!found.isFinished() && !m_stopping)
            m_stopWake.wait(&m_stopLock, 20);
        if (m_stopping)
            return false;
    }
    found.waitForFinished(); // passes the failure on
    return found.resultCount() > 0 && found.result();
}

bool UpdateTerminalService::readIndex(const QByteArray &body)
{
    QString name;
    QString version;
    QStringList archiveNames;
    QXmlStreamReader reader(body);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("Name")) {
            name = reader.readElementText();
        } else if (reader.name() == QLatin1String("Version")) {
            version = reader.readElementText();
        } else if (reader.name() == QLatin1String("DownloadableArchives")) {
            archiveNames.clear();
            for (const QString &piece : reader.readElementText().split(u',', Qt::SkipEmptyParts)) {
                const QString trimmed = piece.trimmed();
                if (!trimmed.isEmpty())
                    archiveNames.append(trimmed);
            }
        }
    }
    m_packageName = name;
    m_packageVersion = version;
    if (reader.hasError() || name.isEmpty() || version.isEmpty() || archiveNames.isEmpty())
        return false;
    // The names become paths on this machine and in the repository: anything but a plain file name
    // could write or read outside their folders, so such an index offers nothing.
    if (!isPlainFileName(name) || !isPlainFileName(version))
        return false;
    for (const QString &archive : archiveNames)
        if (!isPlainFileName(archive))
            return false;
    bool ok = false;
    const qint64 available = version.section(u'-', 1, 1).toLongLong(&ok, 10);
    if (!ok || !version.contains(u'-'))
        return false;
    const qint64 current = m_env ? m_env->versionCode.get().toLongLong() : 0;
    if (available <= current)
        return false;
    m_archives.clear();
    for (const QString &archive : archiveNames) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(m_host);
        url.setPath(QStringLiteral("%1/%2/%3%4").arg(kArchiveBase, name, version, archive));
        m_archives.append({archive, url});
    }
    return true;
}

void UpdateTerminalService::prepareArchiveFolder()
{
    QDir(m_archiveFolder).removeRecursively();
    QDir().mkpath(m_archiveFolder);
}

// Fetches the address on this thread with a manager of its own; the body goes to the file when one is
// named, else it is returned. Gives up after the stall time-out without data.
QByteArray UpdateTerminalService::download(const QUrl &url, const QString &toFile)
{
    QNetworkAccessManager manager;
    std::unique_ptr<QFile> file;
    if (!toFile.isEmpty()) {
        file = std::make_unique<QFile>(toFile);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UpdaterException(-4);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QByteArray body;
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(m_stallTimeoutMs);
    bool stalled = false;
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        stalled = true;
        reply->abort();
    });
    // A service that is going away gives the download up as a stalled one.
    QTimer stopping;
    stopping.setInterval(50);
    QObject::connect(&stopping, &QTimer::timeout, &loop, [&] {
        if (!m_stopping)
            return;
        stalled = true;
        reply->abort();
    });
    stopping.start();
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        stall.start();
        const QByteArray chunk = reply->readAll();
        if (file)
            file->write(chunk);
        else
            body.append(chunk);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    stall.start();
    if (!reply->isFinished())
        loop.exec();
    if (!stalled) {
        const QByteArray rest = reply->readAll();
        if (file)
            file->write(rest);
        else
            body.append(rest);
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool failed = stalled || reply->error() != QNetworkReply::NoError || status != 200;
    if (file)
        file->close();
    delete reply;
    if (failed)
        throw UpdaterException(-3);
    return body;
}

bool UpdateTerminalService::downloadArchives()
{
    if (m_archives.isEmpty())
        return false;
    for (const UpdateArchive &archive : std::as_const(m_archives)) {
        const QString path = m_archiveFolder + u'/' + archive.name;
        // An archive that did not arrive whole or does not match its checksum is never left for the
        // installer.
        bool verified = false;
        try {
            download(archive.url, path);
            verified = verifyArchive(path, archive.url);
        } catch (const AppException &) {
            QFile::remove(path);
            throw;
        }
        if (!verified) {
            QFile::remove(path);
            return false;
        }
    }
    return true;
}

bool UpdateTerminalService::verifyArchive(const QString &path, const QUrl &url)
{
    const QString local = fileSha1(path);
    QUrl checksum = url;
    checksum.setPath(url.path() + QStringLiteral(".sha1"));
    const QString remote = fetchSha1(checksum);
    return !local.isEmpty() && !remote.isEmpty() && local == remote;
}

QString UpdateTerminalService::fileSha1(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdaterException(-2);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QString UpdateTerminalService::fetchSha1(const QUrl &url)
{
    const QString text = QString::fromUtf8(download(url, QString())).trimmed();
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).value(0).toLower();
}

void UpdateTerminalService::installUpdate()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString scriptPath = m_updateFolder + QStringLiteral("/update.sh");
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        const UpdaterException failure(-4);
        emit error(failure.message(), tr("Не удалось записать сценарий обновления: %1").arg(scriptPath));
        return;
    }
    script.write(installerScript().toUtf8());
    script.close();
    m_runner(QStringLiteral("sh"), {scriptPath, program, m_archiveFolder,
                                    QString::number(QCoreApplication::applicationPid())});
    QCoreApplication::quit();
}

void UpdateTerminalService::discardUpdate()
{
    QDir(m_updateFolder).removeRecursively();
}

QString UpdateTerminalService::installerScript()
{
    return QStringLiteral(R"SH(#!/bin/sh
# Installs the downloaded archives into the program's folder and starts the program again.
# Arguments: the program file, the folder of the archives, the process id of the running program.
# With "--resume" before the program file and the archive folder, it only settles what a cut install left
# (the program's start runs it so from the copy kept beside the work) and starts nothing.
#
# The new build is extracted whole into the stage beside the program first; nothing of the program is
# touched until the plan, the list of the entries the build replaces, is on the disk. Each entry is then
# put in place on its own: a file replaced by a file is kept aside by a hard link and the new one renamed
# over it, so that it is never missing; anything else is renamed aside and the new one renamed in. Every
# step can be told done from what the folders hold, so a cut (power lost, the terminal switched off, the
# process killed) at any instant is finished by the next run from the plan, or taken back when a step
# fails. Only a synced, finished or taken back install removes the stage, the only place where the old
# entries are kept. A failure leaves the program as it was, and its reason for the program's next start.
nl='
'
mode=install
if [ "$1" = --resume ]; then
    mode=resume
    shift
fi
exe="$1"
archives="$2"
pid="$3"
case $exe in /*) ;; *) exe="$PWD/$exe" ;; esac
case $archives in /*) ;; *) archives="$PWD/$archives" ;; esac
while :; do
    case $archives in */) archives="${archives%/}" ;; *) break ;; esac
done
dir="${exe%/*}"
[ -n "$dir" ] || dir=/
stage="$dir/.update_stage"
new="$stage/new"
old="$stage/old"
plan="$stage/plan"
failure="${archives%/*}/update.failed"
# The top-level names that an archive replaces as a whole, each between line ends.
replaced="$nl"
reason=""

# Exit codes of the resume: nothing was pending; the new build was put in place; the install was taken
# back, or dropped before it touched the program, with its reason left; the stage could not be settled.
settled_unchanged=0
settled_new=3
settled_old=4
unsettled=1

exists() {
    [ -e "$1" ] || [ -L "$1" ]
}

is_folder() {
    [ -d "$1" ] && [ ! -L "$1" ]
}

# The changes of an install on the disk before the next step counts on them.
flush() {
    sync -f -- "$dir" 2>/dev/null || sync
}

# Makes a marker of the stage by a rename, so that it is there whole or not at all.
mark() {
    : >"$stage/$1.tmp" && mv -f -T -- "$stage/$1.tmp" "$stage/$1"
}

# The plan's lines, in order: whether something stood at the path ("o") or not ("n"), whether the new
# build has an entry there ("+") or the old one only goes ("-"), and the path inside the program's folder.
each_planned() {
    while IFS= read -r line; do
        rest="${line#?}"
        "$1" "${line%"$rest"}" "${rest%"${rest#?}"}" "${line#??}" || return 1
    done <"$plan"
}

each_planned_backwards() {
    # The lines of a plan hold no line end, so the reversed file reads as the plan does.
    tac -- "$plan" | while IFS= read -r line; do
        rest="${line#?}"
        "$1" "${line%"$rest"}" "${rest%"${rest#?}"}" "${line#??}" || exit 1
    done
}

# One planned entry forward: the old one aside, then the new one in its place.
forward() {
    if [ "$1" = o ] && ! exists "$old/$3"; then
        refused=$(mkdir -p -- "$old/$(dirname -- "$3")" 2>&1) || {
            reason="put aside $3: $refused"
            return 1
        }
        if [ "$2" = + ] && ! is_folder "$dir/$3" && ! is_folder "$new/$3"; then
            refused=$(ln -P -- "$dir/$3" "$old/$3" 2>&1)
        else
            refused=$(mv -T -- "$dir/$3" "$old/$3" 2>&1)
        fi || {
            reason="put aside $3: $refused"
            return 1
        }
    fi
    if [ "$2" = + ] && exists "$new/$3"; then
        refused=$(mv -T -- "$new/$3" "$dir/$3" 2>&1) || {
            reason="put $3 in place: $refused"
            return 1
        }
    fi
}

# One planned entry back: the new one into the stage again, then the old one in its place. Works from
# whatever a forward or an earlier backward step of the entry left.
backward() {
    if [ "$2" = + ] && ! exists "$new/$3" && exists "$dir/$3"; then
        if ! is_folder "$dir/$3" && exists "$old/$3" && ! is_folder "$old/$3"; then
            # The old file replaces the new one at once below; the stage keeps the new one meanwhile.
            ln -P -- "$dir/$3" "$new/$3" || return 1
        else
            mv -T -- "$dir/$3" "$new/$3" || return 1
        fi
    fi
    if [ "$1" = o ] && exists "$old/$3"; then
        if [ "$old/$3" -ef "$dir/$3" ]; then
            rm -f -- "$old/$3" || return 1
        else
            mv -f -T -- "$old/$3" "$dir/$3" || return 1
        fi
    fi
}

# Removes the stage once nothing in it is needed. The plan goes first: without it nothing is moved again,
# so the new build and the old entries can go; the marker of a finished or taken back install goes last
# but for the folder, so that a cut on the way leaves a stage that still says which it was.
drop_stage() {
    rm -f -- "$plan" &&
        rm -rf -- "$new" "$old" "$stage/plan.tmp" "$stage/archive.7z" &&
        rm -f -- "$stage/update.sh.tmp" "$stage/update.sh" "$stage/placed.tmp" "$stage/back.tmp" &&
        rm -f -- "$stage/placed" "$stage/back" &&
        rmdir -- "$stage" && flush
}

take_back() {
    if [ -e "$plan" ]; then
        mark back && each_planned_backwards backward && flush || return 1
    fi
    drop_stage
}

finish() {
    if each_planned forward && flush && mark placed && flush; then
        drop_stage
        return 0
    fi
    failed="$reason"
    if take_back; then
        reason="$failed"
    else
        reason="$failed; the old program is partly left in $old"
    fi
    return 1
}

# Settles what an earlier install left in the stage. The answer is one of the exit codes above.
resume() {
    exists "$stage" || return $settled_unchanged
    if [ -e "$stage/placed" ]; then
        reason="cannot remove $stage"
        drop_stage && return $settled_new
    elif [ -e "$stage/back" ]; then
        reason="the install was cut and is taken back"
        take_back && return $settled_old
        reason="$reason; the old program is partly left in $old"
    elif [ -e "$plan" ]; then
        finish && return $settled_new
        exists "$stage" || return $settled_old
    elif ! exists "$old"; then
        # Cut before the plan: the program was not touched, the stage holds only the new build.
        reason="the install was cut before it put anything in place"
        rm -rf -- "$stage" && flush && return $settled_old
    else
        reason="an earlier install left $old"
    fi
    return $unsettled
}

# Puts the entries of a folder of the new build in the plan: a folder that the program has as a folder too
# is merged entry by entry, anything else replaces what stands there as a whole, as does every folder named
# like an archive.
plan_folder() {
    local entry rel
    for entry in "$new${1:+/$1}"/* "$new${1:+/$1}"/.[!.]* "$new${1:+/$1}"/..?*; do
        exists "$entry" || continue
        rel="${1:+$1/}${entry##*/}"
        case $rel in
        *"$nl"* | .update_stage)
            reason="the new build holds an entry the install cannot name: $rel"
            return 1
            ;;
        esac
        case "$replaced" in
        *"$nl$rel$nl"*) plan_entry "$rel" ;;
        *)
            if is_folder "$entry" && is_folder "$dir/$rel"; then
                plan_folder "$rel" || return 1
            else
                plan_entry "$rel"
            fi
            ;;
        esac
    done
}

plan_entry() {
    if exists "$dir/$1"; then
        printf 'o+%s\n' "$1"
    else
        printf 'n+%s\n' "$1"
    fi >>"$stage/plan.tmp"
}

install() {
    refused=$(mkdir -- "$stage" 2>&1 && cat -- "$0" >"$stage/update.sh.tmp" &&
        mv -T -- "$stage/update.sh.tmp" "$stage/update.sh" && mkdir -- "$new" 2>&1) || {
        reason="cannot make $new: $refused"
        return 1
    }
    for archive in "$archives"/*.7z; do
        [ -f "$archive" ] || continue
        name="${archive##*/}"
        name="${name%.7z}"
        case $name in
        *"$nl"*)
            reason="an archive name holds a line end"
            return 1
            ;;
        esac
        echo "Updating $name"
        replaced="$replaced$name$nl"
        rm -rf -- "${new:?}/$name"
        # 7za reads wildcards in its own arguments and puts the archive's name for "*" in the output
        # folder: it gets only names of its own, in the stage, whatever the paths hold.
        output=$(cd -- "$stage" && rm -f -- archive.7z && ln -s -- "$archive" archive.7z &&
            7za x -y -onew -- archive.7z 2>&1)
        status=$?
        if [ "$status" -ne 0 ]; then
            [ "$status" -gt 128 ] && status="$status (stopped by signal $((status - 128)))"
            reason="extract $name.7z: 7za status=$status: $(printf '%s\n' "$output" | sed -n '/[Ee][Rr][Rr][Oo][Rr]/,$p' | grep -v '^$' | head -n 3 | tr '\n' ' ')"
            return 1
        fi
    done
    rm -f -- "$stage/archive.7z" "$stage/plan.tmp"
    : >"$stage/plan.tmp" || {
        reason="cannot write the plan"
        return 1
    }
    # A folder named like an archive goes even when the new build has none of that name.
    set -f
    IFS=$nl
    for name in $replaced; do
        if ! exists "$new/$name" && is_folder "$dir/$name"; then
            printf 'o-%s\n' "$name" >>"$stage/plan.tmp"
        fi
    done
    unset IFS
    set +f
    plan_folder "" || return 1
    flush && mv -T -- "$stage/plan.tmp" "$plan" && flush || {
        reason="cannot write the plan"
        return 1
    }
    finish
}

refuse() {
    echo "Произошла ошибка при обновлении: $1" >&2
    printf '%s\n' "$1" >"$failure"
}

start_program() {
    cd -- "$dir" && nohup "$exe" >/dev/null 2>&1 &
}

# A line end in a path is the one thing the plan and the report cannot hold.
case "$exe$archives" in
*"$nl"*)
    refuse "a path of the install holds a line end"
    [ "$mode" = install ] && start_program
    exit $unsettled
    ;;
esac

if [ "$mode" = resume ]; then
    resume
    settled=$?
    [ "$settled" -eq $settled_old ] || [ "$settled" -eq $unsettled ] && refuse "$reason"
    exit "$settled"
fi

# Wait until the program has quit: up to 20 attempts, 500 ms apart, then go on regardless.
attempt=0
while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ "$attempt" -lt 20 ]; do
    sleep 0.5
    attempt=$((attempt + 1))
done

# An earlier install that was cut is settled first, by the script that began it.
if exists "$stage"; then
    if [ -f "$stage/update.sh" ]; then
        sh "$stage/update.sh" --resume "$exe" "$archives"
    else
        resume
    fi
fi
rm -f -- "$failure"
if exists "$stage"; then
    refuse "an earlier install is left unfinished in $stage"
elif ! install; then
    if exists "$stage" && ! exists "$plan"; then
        rm -rf -- "$stage"
    fi
    refuse "$reason"
fi

start_program
)SH");
}
