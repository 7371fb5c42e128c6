#include "services/vlapi/vlapiservice.h"

#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/vlapi/vlapi.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/kktlogsarchive.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGeoPositionInfoSource>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QPromise>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <QtConcurrent>

#include <memory>

namespace {

constexpr int positionTimeoutMs = 30000;
const QString uploadType = QStringLiteral("db-and-log");

void log(const QString &text, const char *function, int line, int level)
{
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, level);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("VLApiService", text);
}

const QMap<QString, QString> &warehousePaths()
{
    static const QMap<QString, QString> paths{
        {QStringLiteral("writeoff"),
         QStringLiteral("/warehouse/writeoffs?expand=createdBy,warehouseWriteoffItems&is_deleted=false&per_page=100")},
        {QStringLiteral("invoice"),
         QStringLiteral("/warehouse/invoices?expand=createdBy,warehouseInvoiceItems&is_deleted=false&per_page=100")},
        {QStringLiteral("inventory"),
         QStringLiteral("/warehouse/inventories?expand=createdBy,warehouseInventoryItems&is_deleted=false&per_page=100")},
        {QStringLiteral("produce"),
         QStringLiteral("/warehouse/produces?expand=createdBy,warehouseProduceItems,warehouseProduceItemIns,"
                        "warehouseProduceItemOuts&is_deleted=false&receipt_uuid=null&per_page=100")},
        {QStringLiteral("moving"),
         QStringLiteral("/warehouse/movings?expand=createdBy,warehouseMovingItems&is_deleted=false&per_page=100")},
    };
    return paths;
}

// Settles the returned future with the upload's outcome once the prepared files are gone: after a
// result, a failure or a cancellation alike, so no copy of the databases outlives its send.
QFuture<QJsonObject> afterRemoving(QFuture<QJsonObject> upload, const QString &archive, const QString &folder)
{
    auto promise = std::make_shared<QPromise<QJsonObject>>();
    QFuture<QJsonObject> result = promise->future();
    promise->start();
    auto removePrepared = [archive, folder] {
        if (!archive.isEmpty())
            QFile::remove(archive);
        QDir(folder).removeRecursively();
    };
    QObject *app = QCoreApplication::instance();
    onCanceledWhileAlive(thenWhileAlive(upload, app,
              [promise, removePrepared](QFuture<QJsonObject> done) {
                  removePrepared();
                  try {
                      promise->addResult(done.result());
                  } catch (...) {
                      promise->setException(std::current_exception());
                  }
                  promise->finish();
              }), app, [promise, removePrepared] {
            removePrepared();
            promise->future().cancel();
            promise->finish();
        });
    return result;
}

} // namespace

VLApiService::VLApiService(AppEnv *env, VLAPI *api, QObject *parent)
    : IPointService(parent), env(env), api(api)
{
    connect(&onlineCheckTimer, &QTimer::timeout, this, &VLApiService::checkOnline);
    api->setVersion(env->applicationVersion.get(), env->versionCode.get());
    api->setAppName(env->longAppName.get());
    connect(api, &VLAPI::errorRequest, this, &VLApiService::increaseApiError);
    connect(api, &VLAPI::successRequest, this, [this] { apiErrorCount = 0; });

    // The environment service sets these from the command line after every service exists; the
    // watchers run inside the setter, on the setting thread.
    connect(&env->host, &PrivateEnvVariable::changed, this, [this] { this->api->setHost(this->env->host.get()); },
            Qt::DirectConnection);
    connect(&env->useHttps, &PrivateEnvVariable::changed, this,
            [this] { this->api->setUseHttps(this->env->useHttps.get()); }, Qt::DirectConnection);
    connect(&env->ignoreSslError, &PrivateEnvVariable::changed, this,
            [this] { this->api->setIgnoreSslErrors(this->env->ignoreSslError.get()); }, Qt::DirectConnection);
    // The point's domain, once stored, is where every request goes from the start, not only after the
    // next sign-in.
    connect(&env->domain, &PrivateEnvVariable::changed, this, [this] { forwardDomain(); }, Qt::DirectConnection);
    forwardDomain();
}

VLApiService::DomainForm VLApiService::readDomain(const QString &text)
{
    if (!text.contains(QLatin1Char('/')))
        return DomainForm{text, QString(), true};
    const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return DomainForm{QString(), QString(), false};
    return DomainForm{parts.at(0), parts.at(1), true};
}

// The client always holds the domain alone, never a support form. A forgotten (empty) domain names no
// point, so the client keeps the last one: a log-out forgets the domain before it tells that point's
// back end that the terminal no longer synchronises.
void VLApiService::forwardDomain()
{
    const DomainForm form = readDomain(env->domain.get());
    if (form.valid && !form.domain.isEmpty())
        api->setDomain(form.domain);
}

VLApiService::SupportForm VLApiService::applySupportDomain(QString &domain)
{
    const DomainForm form = readDomain(domain);
    if (!form.valid)
        return SupportForm::Invalid;
    if (form.terminalUuid.isEmpty())
        return SupportForm::None;
    domain = form.domain;
    env->supportMode.set(true);
    api->setSupportMode();
    env->terminalUuid.set(form.terminalUuid);
    env->syncModel.setDisabled(true);
    // Acting for another terminal is worth a trace; the terminal's uuid is its credential and stays out.
    QString text;
    QDebug(&text).nospace() << "[VLAPISERVICE] op=supportMode status=on domain=" << domain;
    log(text, "VLApiService::applySupportDomain", __LINE__, LogLevel::Warning);
    return SupportForm::Applied;
}

QFuture<QJsonObject> VLApiService::requestToken(const QString &domain)
{
    QString target = domain;
    if (applySupportDomain(target) == SupportForm::Invalid)
        return QtFuture::makeExceptionalFuture<QJsonObject>(TextException(translated("Невалидный домен"), QString()));
    const QString fingerprint = env->terminalUuid.get();
    QPointer<VLApiService> self(this);
    return onFailedOnce(thenOnce(api->requestToken(target, fingerprint), [self](const QJsonObject &answer) {
            if (self)
                self->signedIn(answer);
            return answer;
        }), [self](const AppException &failure) -> QJsonObject {
            const auto *answered = dynamic_cast<const VLAPIException *>(&failure);
            if (answered && answered->isRejected()) {
                QString text;
                QDebug(&text).nospace() << "[VLAPISERVICE] op=requestToken status=rejected code=" << answered->apiCode()
                                        << " http=" << answered->httpStatus() << " msg=" << failure.message();
                log(text, "VLApiService::requestToken", __LINE__, LogLevel::Warning);
                failure.raise();
            }
            if (self)
                self->signInOffline();
            return QJsonObject();
        });
}

void VLApiService::signedIn(const QJsonObject &answer)
{
    if (answer.value(QLatin1String("is_outdated")) == QJsonValue(true))
        emit error(tr("У вас устаревшая версия программы"),
                   tr("Ваша версия устарела и скоро перестанет работать. Обновите программу"));
    env->isOnline.set(true);
    loggedIn = true;
    emit logged();
}

void VLApiService::signInOffline()
{
    env->isOnline.set(false);
    loggedIn = true;
    emit logged();
    emit error(tr("Не удалось подключиться к серверу"), tr("Работа в режиме онлайн невозможна"));
    onlineCheckTimer.start(env->terminalConfig.get().check_online_timeout);
}

QFuture<QJsonObject> VLApiService::requestRegistration(const QString &domain)
{
    QString target = domain;
    if (applySupportDomain(target) == SupportForm::Invalid)
        return QtFuture::makeExceptionalFuture<QJsonObject>(TextException(translated("Невалидный домен"), QString()));
    return api->requestRegistration(target, env->terminalUuid.get());
}

QFuture<QJsonObject> VLApiService::requestSyncOff()
{
    return api->requestSyncOff();
}

QFuture<QJsonObject> VLApiService::requestPing()
{
    return api->requestPing();
}

bool VLApiService::isLoggedIn() const
{
    return loggedIn;
}

void VLApiService::setUseHttps(bool value)
{
    api->setUseHttps(value);
}

void VLApiService::setIgnoreSslErrors(bool value)
{
    api->setIgnoreSslErrors(value);
}

void VLApiService::increaseApiError()
{
    ++apiErrorCount;
    if (apiErrorCount < env->terminalConfig.get().max_api_error)
        return;
    env->isOnline.set(false);
    onlineCheckTimer.start(env->terminalConfig.get().check_online_timeout);
}

void VLApiService::checkOnline()
{
    const QString fingerprint = env->terminalUuid.get();
    const QString domain = readDomain(env->domain.get()).domain;
    QPointer<VLApiService> self(this);
    // A failed check changes nothing: the timer tries again on its next tick.
    thenOnce(api->requestToken(domain, fingerprint), [self](const QJsonObject &) {
        if (!self)
            return;
        self->apiErrorCount = 0;
        self->onlineCheckTimer.stop();
        self->env->isOnline.set(true);
    });
}

void VLApiService::pingCluster(QJSValue cb)
{
    onFailedOnce(thenOnce(requestPing(), [cb](const QJsonObject &answer) {
            cb.call({QJSValue(false), QJSValue(answer.value(QLatin1String("ping")).toInt())});
        }), [cb](const AppException &failure) { cb.call({QJSValue(failure.message()), QJSValue(failure.description())}); });
}

void VLApiService::run()
{
    setCoordinates();
    setWindowSize();
}

void VLApiService::stop()
{
    loggedIn = false;
}

void VLApiService::setPositionSourceFactory(PositionSourceFactory factory)
{
    positionSourceFactory = std::move(factory);
}

void VLApiService::setCoordinates()
{
    QGeoPositionInfoSource *source = positionSourceFactory ? positionSourceFactory(this)
                                                           : QGeoPositionInfoSource::createDefaultSource(this);
    if (!source)
        return;
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [](QGeoPositionInfoSource::Error failure) {
        QString text;
        QDebug(&text).nospace() << "[VLAPISERVICE][GEO] op=positionUpdate result=error error=" << failure;
        log(text, "VLApiService::setCoordinates", __LINE__, LogLevel::Info);
    });
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &update) {
        const QGeoCoordinate place = update.coordinate();
        QString text;
        QDebug(&text).nospace() << "[VLAPISERVICE][GEO] op=positionUpdate result=ok lat=" << place.latitude()
                                << " lon=" << place.longitude() << " alt=" << place.altitude();
        log(text, "VLApiService::setCoordinates", __LINE__, LogLevel::Debug);
        api->setPosition(place.latitude(), place.longitude());
    });
    source->requestUpdate(positionTimeoutMs);
}

void VLApiService::setWindowSize()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->size();
    const double dpi = screen->physicalDotsPerInch();
    const Qt::ScreenOrientation orientation = screen->primaryOrientation();
    QString text;
    QDebug(&text).nospace() << "[VLAPISERVICE][SCREEN] op=setWindowSize result=ok width=" << size.width()
                            << " height=" << size.height() << " dpi=" << dpi << " orientation="
                            << QMetaEnum::fromType<Qt::ScreenOrientation>().valueToKey(orientation);
    log(text, "VLApiService::setWindowSize", __LINE__, LogLevel::Debug);
    api->setScreen(size.width(), size.height(), dpi, static_cast<int>(orientation));
}

QFuture<QJsonObject> VLApiService::requestWarehouseDocuments(const QString &kind)
{
    return api->requestGet(warehousePaths().value(kind));
}

QFuture<QJsonObject> VLApiService::requestClientOrders(int page, const QString &clientUuid)
{
    return api->requestClientOrders(page, clientUuid);
}

QFuture<QJsonObject> VLApiService::requestSendDb()
{
    // The fiscal registers' log files go along as one archive, made off the GUI thread and removed
    // with the database copies once the upload is over.
    const QString archive = kktLogsArchivePath();
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("vl-send-db-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QFuture<QMap<QString, QString>> files =
        QtConcurrent::run([folder] { return collectSendDbFiles(folder, KktLogsArchive::create()); });
    QFuture<QJsonObject> upload = unwrapOnce(thenWhileAlive(files, QCoreApplication::instance(),
                                            [this](const QMap<QString, QString> &paths) {
                                                return api->requestUpload(uploadType, paths);
                                            }));
    return afterRemoving(upload, archive, folder);
}

QMap<QString, QString> VLApiService::collectSendDbFiles(const QString &folder, const QString &archive)
{
    // The copies hold the whole point, guests' data included: only this user may read them.
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QMap<QString, QString> files;
    addDatabaseCopy(files, QStringLiteral("file_db"), DbConnections::database(), folder);
    addDatabaseCopy(files, QStringLiteral("file_log"), DbConnections::logDatabase(), folder);
    if (!archive.isEmpty())
        files.insert(QStringLiteral("file_kkt_log"), archive);
    if (files.isEmpty())
        throw TextException(translated("Не найдено ни одного файла для отправки"), QString());
    return files;
}

void VLApiService::addDatabaseCopy(QMap<QString, QString> &files, const QString &key, const QSqlDatabase &db,
                                   const QString &folder)
{
    if (!db.isOpen() || !QFileInfo::exists(db.databaseName()))
        return;
    const QString target = QDir(folder).filePath(QFileInfo(db.databaseName()).fileName());
    const QSqlError failure = DbTuning::vacuumInto(db, target);
    if (failure.isValid())
        throw TextException(translated("Не удалось подготовить базу данных к отправке: %1").arg(failure.text().trimmed()),
                            QString());
    files.insert(key, target);
}

void VLApiService::sendDb(QJSValue cb)
{
    QObject *app = QCoreApplication::instance();
    QFuture<void> sent = thenWhileAlive(requestSendDb(), app, [cb](const QJsonObject &) { cb.call(); });
    sent = onFailedWhileAlive(sent, app, [cb](const AppException &failure) {
        cb.call({QJSValue(failure.message()), QJSValue(failure.description())});
    });
    sent = onFailedWhileAlive(sent, app, [cb] {
        cb.call({QJSValue(translated("Не удалось отправить базу данных")), QJSValue(QString())});
    });
    onCanceledWhileAlive(sent, app, [cb] {
        cb.call({QJSValue(translated("Отправка базы данных отменена")), QJSValue(QString())});
    });
}
