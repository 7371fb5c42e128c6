/*
 * Holds the program's shared state, such as shifts, user, settings and catalogue models, and tells
 * the views when tables change. updateAllModels() loads the models one after another; until that
 * chain ends, firstSync makes updateModel() ignore changes. After that, updateModel() takes the
 * name of a changed table, reloads the model behind it if there is one, and then emits
 * tablesChanged, so that listeners read fresh rows.
 */
#include "services/env/appenv.h"

#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/heaprelease.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSslSocket>

namespace {

// Gives an empty string when no application object exists yet or the property was never set.
QString applicationProperty(const char* name)
{
    return QCoreApplication::instance() ? QCoreApplication::instance()->property(name).toString() : QString();
}

// Asking for it loads the TLS library, which nothing on the way to the first screen needs.
QString tlsLibraryVersion()
{
    return QSslSocket::supportsSsl() ? QSslSocket::sslLibraryVersionString() : QStringLiteral("ssl not supported");
}

} // namespace

AppEnv::AppEnv(QObject* parent)
    : QObject(parent),
      applicationVersion(QCoreApplication::applicationVersion()),
      channel(QStringLiteral("stable")),
      versionCode(applicationProperty("VERSION_CODE")),
      shortAppName(applicationProperty("SHORT_APP_NAME")),
      longAppName(applicationProperty("LONG_APP_NAME")),
      sslVersion(std::function<QString()>(tlsLibraryVersion)),
      currency(QStringLiteral("Р")),
      lastUpdate(0),
      serverClock(),
      isOnline(true),
      useHttps(true),
      ignoreSslError(false),
      supportMode(false),
      useMockMode(false),
      itemInWork(false),
      syncModel(&user)
{
    // Registration lets Qt copy a TableSet into a queued signal delivery between threads.
    qRegisterMetaType<TableSet>("TableSet");

    // A newly known general shift changes which orders the views show. Flows set it on pool threads: the
    // announcement is made on the environment's thread, as every other one is.
    connect(&generalShift, &PrivateEnvVariable::changed, this, [this] {
        // The shift is read when the handler runs, so clearing it, as reset() does, announces
        // nothing.
        if (!generalShift.get().uuid().isEmpty())
            emit tablesChanged(TableSet{QStringLiteral("order")});
    });

    // A direct connection runs in the thread that changed the configuration, so currency is
    // already updated when the signal returns there.
    connect(&commonConfig, &PrivateEnvVariable::changed, &commonConfig,
            [this] { currency.set(commonConfig.get().currency_symbol); }, Qt::DirectConnection);
}

AppEnv::~AppEnv() = default;

// Can be called from another thread: the signal is emitted later from the event loop of env's
// thread, with its own copy of the tables. env must be alive at the time of the call; if it is
// destroyed before delivery, Qt drops the pending call.
void AppEnv::postTablesChanged(AppEnv* env, const TableSet& tables)
{
    QMetaObject::invokeMethod(env, [env, tables] { emit env->tablesChanged(tables); }, Qt::QueuedConnection);
}

// Clears the session values first and emits logOut last, so that its listeners find them already
// empty. The user and the loaded models are not touched here.
void AppEnv::reset()
{
    generalShift.set(Shift());
    personalShift.set(Shift());
    order.set(Order());
    lastUpdate.set(0);
    serverClock.set(ServerClock());
    domain.set(QString());
    waiterConfig.set(WaiterConfig());
    isOnline.set(true);
    emit logOut();
}

// Closes the gate in updateModel() again. It opens only when a full refresh has run to its last
// step, so updateAllModels() has to follow.
void AppEnv::resetFirstSync()
{
    firstSync = true;
}

void AppEnv::forgetDomain()
{
    // The unlock has to come before the clearing; reset() clears the domain without unlocking it.
    domain.unlock();
    domain.set(QString());
}

bool AppEnv::hasGeneralShift() const
{
    return !generalShift.get().uuid().isEmpty();
}

void AppEnv::refreshThenAnnounce(QFuture<void> refresh, std::function<void()> announce)
{
    // The announcement is made on the environment's thread, after the model's
    // rows are in place; a refresh that fails announces nothing.
    thenWhileAlive(refresh, this, [announce] { announce(); });
}

// Runs after userModel has been reloaded, since it looks up the current id in the new rows. The
// user is replaced before the announcement, so listeners to user_general see the new one.
void AppEnv::refreshUser()
{
    // The signed-in user's row may have changed or lost its PIN.
    const User current = user.get();
    user.set(userModel.userById(current.id));
    emit tablesChanged(TableSet{QStringLiteral("user_general")});
}

void AppEnv::updateModel(const QString& table)
{
    // Changes that arrive during the first load are dropped, not queued.
    if (firstSync)
        return;

    // The table name is captured by value because the announcement may run after this call has
    // returned.
    auto announceOnly = [this, table] { emit tablesChanged(TableSet{table}); };

    if (table == QLatin1String("user_general"))
        return refreshThenAnnounce(userModel.update(QString()), [this] { refreshUser(); });

    // Pairs a table name with the model to reload. A null model marks promo_image, whose model is
    // updated by a call without an argument and so is handled apart.
    struct Refresh
    {
        const char* table;
        EntityModel* model;
    };
    const Refresh refreshes[] = {
        {"menu", &menuModel},
        {"menu_category", &menuCategoriesModel},
        {"recipe_change", &recipeChangeModel},
        {"barcode", &barcodeModel},
        {"payment_type", &paymentTypeModel},
        {"hall", &hallModel},
        {"table", &tableModel},
        {"order_status", &orderStatusModel},
        {"shift", &shiftModel},
        {"finance_category", &financeCategoryModel},
        {"department", &departmentModel},
        {"legal_entity", &legalEntityModel},
        {"discount", &discountModel},
        {"discount_step", &discountStepModel},
        {"kkt_payment_object", &kktPaymentObjectModel},
        {"recipe", &recipeModel},
        {"recipe_change_to", &recipeChangeToModel},
        {"promo_image", nullptr},
        {"warehouse_writeoff_reason", &warehouseWriteoffReasonModel},
    };
    for (const Refresh& refresh : refreshes) {
        if (table != QLatin1String(refresh.table))
            continue;
        // Without a known general shift the hall tables are neither reloaded nor announced.
        if (table == QLatin1String("table") && !hasGeneralShift())
            return;
        if (!refresh.model)
            return refreshThenAnnounce(promoImageModel.update(), announceOnly);
        // Besides the views, the environment's own shift values depend on this table, hence the
        // second signal once the rows are in place.
        if (table == QLatin1String("shift"))
            return refreshThenAnnounce(refresh.model->update(QString()), [this] {
                emit tablesChanged(TableSet{QStringLiteral("shift")});
                emit updateEnvEntity(QStringLiteral("shift"));
            });
        return refreshThenAnnounce(refresh.model->update(QString()), announceOnly);
    }

    // Orders have no model to reload here, so the signals go out at once, but only while a general
    // shift is known.
    if (table == QLatin1String("order")) {
        if (hasGeneralShift()) {
            emit tablesChanged(TableSet{table});
            emit updateEnvEntity(table);
        }
        return;
    }

    static const QStringList announcedAsTheyAre = {
        QStringLiteral("receipt"), QStringLiteral("client"), QStringLiteral("receipt_item"),
        QStringLiteral("receipt_payment"), QStringLiteral("receipt_manual"), QStringLiteral("receipt_manual_item"),
        QStringLiteral("receipt_item_recipe_change"), QStringLiteral("receipt_item_tag"),
        QStringLiteral("shift_amount"), QStringLiteral("shift_transaction"), QStringLiteral("keg"),
        QStringLiteral("tap"), QStringLiteral("table_booking"), QStringLiteral("menu_group_rule"),
        QStringLiteral("table_booking_to_table"), QStringLiteral("n_plus_one_to_client")};
    if (announcedAsTheyAre.contains(table)) {
        announceOnly();
        return;
    }

    // Configuration is signalled through updateEnv instead of tablesChanged; a table name not
    // handled anywhere above ends here without effect.
    if (table == QLatin1String("config"))
        emit updateEnv();
}

// The shifts load beside the chain, not as a step of it, so the gate can open before they are
// ready. Orders and shift transactions are announced only if the loaded rows contain a general
// shift, while updateEnvEntity follows any successful load.
void AppEnv::updateAllModels()
{
    thenWhileAlive(shiftModel.update(QString()), this, [this] {
        if (!shiftModel.lastGeneralShift().uuid().isEmpty())
            emit tablesChanged(TableSet{QStringLiteral("shift_transaction"), QStringLiteral("order")});
        emit updateEnvEntity(QStringLiteral("shift"));
    });
    runFullRefreshStep(0);
}

// Starts one model's load and calls itself with the next number when that load finishes. With 20
// entries, steps 0 to 19 load models, and the call with 20 opens the gate and ends the chain. The
// continuations are tied to this object, so the chain stops if it is destroyed.
void AppEnv::runFullRefreshStep(int step)
{
    const std::function<QFuture<void>()> steps[] = {
        [this] { return userModel.update(QString()); },
        [this] { return menuCategoriesModel.update(QString()); },
        [this] { return menuModel.update(QString()); },
        [this] { return barcodeModel.update(QString()); },
        [this] { return paymentTypeModel.update(QString()); },
        [this] { return hallModel.update(QString()); },
        [this] { return tableModel.update(QString()); },
        [this] { return legalEntityModel.update(QString()); },
        [this] { return orderStatusModel.update(QString()); },
        [this] { return financeCategoryModel.update(QString()); },
        [this] { return chzLogModel.update(QString()); },
        [this] { return departmentModel.update(QString()); },
        [this] { return discountModel.update(QString()); },
        [this] { return discountStepModel.update(QString()); },
        [this] { return kktPaymentObjectModel.update(QString()); },
        [this] { return recipeChangeModel.update(QString()); },
        [this] { return recipeChangeToModel.update(QString()); },
        [this] { return recipeModel.update(QString()); },
        [this] { return promoImageModel.update(); },
        [this] { return warehouseWriteoffReasonModel.update(QString()); },
    };
    // Taken from the array, so a model added to the list is loaded before the gate opens without a
    // count to adjust.
    constexpr int stepCount = int(std::size(steps));

    if (step >= stepCount) {
        // Every model has been loaded once: per-table refreshes may run now.
        firstSync = false;
        // The catalogue's reads are over; what they needed on the way is given back.
        HeapRelease::giveBackFreed();
        return;
    }

    // One model at a time. A step that fails is logged and the chain goes on, so
    // that every model is loaded and the gate always opens.
    onFailedWhileAlive(thenWhileAlive(steps[step](), this, [this, step] { runFullRefreshStep(step + 1); }), this, [this, step] {
            writeLog(QStringLiteral("[ENV][MODELS] op=updateAll status=error step=%1").arg(step),
                     QStringLiteral(__FILE__), QStringLiteral("AppEnv::updateAllModels"), __LINE__,
                     LogLevel::Critical);
            runFullRefreshStep(step + 1);
        });
}
