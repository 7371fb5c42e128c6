/*
 * Answers questions about table names, configuration keys and task statuses. Its lists and hashes
 * are built inside the functions on first use and then only read, so callers may keep the returned
 * references. A terminal's subscription is derived from the synchronised and the ordered list, and
 * tableOrder() is a position in the ordered one. The parent links name tables of that same list,
 * so a new link needs its parent placed ahead of its child there. Row defaults come from the
 * record classes themselves, by serialising an untouched record of each type.
 */
#include "services/syncdb/local/synctables.h"

#include "models/entity/client.h"
#include "models/entity/keg.h"
#include "models/entity/kegaction.h"
#include "models/entity/kkttask.h"
#include "models/entity/kkttaskraw.h"
#include "models/entity/maxlog.h"
#include "models/entity/nplusonetoclient.h"
#include "models/entity/order.h"
#include "models/entity/printertask.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptfiscal.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"
#include "models/entity/receiptitemstatusat.h"
#include "models/entity/receiptitemtag.h"
#include "models/entity/receiptmanual.h"
#include "models/entity/receiptmanualitem.h"
#include "models/entity/receiptpayment.h"
#include "models/entity/shift.h"
#include "models/entity/shiftamount.h"
#include "models/entity/shifttransaction.h"
#include "models/entity/tablebooking.h"
#include "models/entity/tablebookingtotable.h"

#include <QMetaProperty>

namespace LocalSync {

namespace {

// Matched as a prefix in isSyncedConfigKey(), so a new key that starts this way stays on its
// terminal without being added to localConfigKeys().
const QString kLocalSyncPrefix = QStringLiteral("local-sync-");

// The values a default-constructed record serialises for its properties declared not stored: its
// amounts, quantities, counters and flags, which the record writes as numbers even when they are 0.
template<typename Record>
QJsonObject recordDefaults()
{
    // An untouched record shows what its class starts each property with, so a changed initial
    // value in the class is followed here without an edit.
    const Record record;
    const QJsonObject json = record.toJson();
    const QMetaObject *meta = record.entityMetaObject();
    QJsonObject defaults;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A property declared STORED false is one to collect. The stored ones are skipped, so an
        // inserted row gets no made-up value for them.
        if (property.isStored())
            continue;
        const QString name = QString::fromLatin1(property.name());
        // The lookup needs the JSON key to equal the property name: a property that toJson() omits
        // or writes under another name gets no default.
        const auto it = json.constFind(name);
        if (it != json.constEnd())
            defaults.insert(name, it.value());
    }
    return defaults;
}

// Table name to the defaults of its record. Name and class are paired by hand, and a wrong class
// would still compile, so check both when adding a line.
const QHash<QString, QJsonObject> &allRowDefaults()
{
    // Each record is constructed and serialised once, on the first call, and C++ makes that
    // initialisation thread-safe. Tables such as "menu" and "kkt" are ordered but have no entry
    // here, so newRowDefaults() gives them an empty object.
    static const QHash<QString, QJsonObject> defaults = {
        {QStringLiteral("shift"), recordDefaults<Shift>()},
        {QStringLiteral("shift_amount"), recordDefaults<ShiftAmount>()},
        {QStringLiteral("shift_transaction"), recordDefaults<ShiftTransaction>()},
        {QStringLiteral("order"), recordDefaults<Order>()},
        {QStringLiteral("receipt"), recordDefaults<Receipt>()},
        {QStringLiteral("receipt_item"), recordDefaults<ReceiptItem>()},
        {QStringLiteral("receipt_item_status_at"), recordDefaults<ReceiptItemStatusAt>()},
        {QStringLiteral("receipt_item_recipe_change"), recordDefaults<ReceiptItemRecipeChange>()},
        {QStringLiteral("receipt_item_tag"), recordDefaults<ReceiptItemTag>()},
        {QStringLiteral("receipt_payment"), recordDefaults<ReceiptPayment>()},
        {QStringLiteral("receipt_fiscal"), recordDefaults<ReceiptFiscal>()},
        {QStringLiteral("client"), recordDefaults<Client>()},
        {QStringLiteral("n_plus_one_to_client"), recordDefaults<NPlusOneToClient>()},
        {QStringLiteral("keg"), recordDefaults<Keg>()},
        {QStringLiteral("keg_action"), recordDefaults<KegAction>()},
        {QStringLiteral("kkt_task"), recordDefaults<KktTask>()},
        {QStringLiteral("kkt_task_raw"), recordDefaults<KktTaskRaw>()},
        {QStringLiteral("printer_task"), recordDefaults<PrinterTask>()},
        {QStringLiteral("receipt_manual"), recordDefaults<ReceiptManual>()},
        {QStringLiteral("receipt_manual_item"), recordDefaults<ReceiptManualItem>()},
        {QStringLiteral("table_booking"), recordDefaults<TableBooking>()},
        {QStringLiteral("table_booking_to_table"), recordDefaults<TableBookingToTable>()},
        {QStringLiteral("max_logs"), recordDefaults<MaxLog>()},
    };
    return defaults;
}

} // namespace

// The order here carries no parent-before-child promise: "recipe_item" stands before "recipe", for
// example. Code that needs that order goes by orderedTables(). "config" belongs to this list, yet
// subscriptionTables() takes it out again for every terminal type but "wt".
const QStringList &syncedTables()
{
    static const QStringList tables = {
        QStringLiteral("config"), QStringLiteral("user_general"), QStringLiteral("client"),
        QStringLiteral("shift"), QStringLiteral("shift_amount"), QStringLiteral("shift_transaction"),
        QStringLiteral("finance_category"), QStringLiteral("menu_category"), QStringLiteral("menu"),
        QStringLiteral("department"), QStringLiteral("discount"), QStringLiteral("discount_step"),
        QStringLiteral("order"), QStringLiteral("receipt"), QStringLiteral("order_status"),
        QStringLiteral("receipt_item"), QStringLiteral("receipt_fiscal"), QStringLiteral("payment_type"),
        QStringLiteral("receipt_payment"), QStringLiteral("hall"), QStringLiteral("table"),
        QStringLiteral("barcode"), QStringLiteral("legal_entity"), QStringLiteral("kkt"),
        QStringLiteral("printer"), QStringLiteral("acquiring"), QStringLiteral("scanner"),
        QStringLiteral("kkt_task"), QStringLiteral("kkt_task_raw"), QStringLiteral("printer_task"),
        QStringLiteral("kkt_payment_object"), QStringLiteral("recipe_change"),
        QStringLiteral("recipe_change_to"), QStringLiteral("recipe_change_to_size"),
        QStringLiteral("recipe_size"), QStringLiteral("recipe_item"),
        QStringLiteral("recipe_additional_item"), QStringLiteral("recipe"), QStringLiteral("scale"),
        QStringLiteral("nomenclature"), QStringLiteral("receipt_item_recipe_change"),
        QStringLiteral("tap"), QStringLiteral("keg"), QStringLiteral("keg_action"),
        QStringLiteral("order_screen_app"), QStringLiteral("promo_image"), QStringLiteral("warehouse"),
        QStringLiteral("warehouse_remaining"), QStringLiteral("warehouse_writeoff_reason"),
        QStringLiteral("nomenclature_category"), QStringLiteral("nomenclature_packaging"),
        QStringLiteral("supplier"), QStringLiteral("receipt_manual"),
        QStringLiteral("receipt_manual_item"), QStringLiteral("table_booking"),
        QStringLiteral("table_booking_to_table"), QStringLiteral("menu_group"),
        QStringLiteral("menu_group_rule"), QStringLiteral("n_plus_one_to_client"),
        QStringLiteral("barcode_truesign_remain"), QStringLiteral("menu_tag_group"),
        QStringLiteral("menu_tag"), QStringLiteral("receipt_item_tag"),
    };
    return tables;
}

// The position is the meaning: tableOrder() returns it, so moving a name changes the order of
// changes. Each table stands after the parents parentLinks() gives it; "receipt_fiscal", for one,
// follows both "receipt" and "receipt_manual". "receipt_item_status_at" and "max_logs" are listed
// here but not in syncedTables().
const QStringList &orderedTables()
{
    static const QStringList tables = {
        QStringLiteral("shift"), QStringLiteral("shift_amount"), QStringLiteral("shift_transaction"),
        QStringLiteral("client"), QStringLiteral("order"), QStringLiteral("receipt"),
        QStringLiteral("receipt_item"), QStringLiteral("receipt_item_status_at"),
        QStringLiteral("receipt_item_recipe_change"), QStringLiteral("receipt_item_tag"),
        QStringLiteral("receipt_payment"), QStringLiteral("receipt_manual"),
        QStringLiteral("receipt_fiscal"), QStringLiteral("n_plus_one_to_client"),
        QStringLiteral("menu"), QStringLiteral("keg"), QStringLiteral("keg_action"),
        QStringLiteral("kkt"), QStringLiteral("kkt_task"), QStringLiteral("kkt_task_raw"),
        QStringLiteral("printer"), QStringLiteral("printer_task"), QStringLiteral("acquiring"),
        QStringLiteral("scanner"), QStringLiteral("scale"), QStringLiteral("order_screen_app"),
        QStringLiteral("receipt_manual_item"), QStringLiteral("table_booking"),
        QStringLiteral("table_booking_to_table"), QStringLiteral("max_logs"),
    };
    return tables;
}

// Sort key for changes: the lower number goes first. "shift" gives 0, "receipt" 5 and
// "receipt_item" 6, so a receipt precedes its items.
int tableOrder(const QString &table)
{
    // indexOf() gives -1 for an unlisted name, which would sort ahead of "shift". The list's size,
    // 30, is used instead, so unlisted tables share one place at the end and have no order among
    // themselves.
    const qsizetype index = orderedTables().indexOf(table);
    return index < 0 ? int(orderedTables().size()) : int(index);
}

// Returned by value, as the list for most types is assembled per call. An unknown or empty
// application type is not refused: it gets the full list.
QStringList subscriptionTables(const QString &appType)
{
    // A list of its own rather than a cut of syncedTables(), so a table added there does not reach
    // this type until it is named here too. It keeps "config" and has none of the taskTables().
    static const QStringList waiter = {
        QStringLiteral("config"), QStringLiteral("user_general"), QStringLiteral("client"),
        QStringLiteral("shift"), QStringLiteral("shift_amount"), QStringLiteral("shift_transaction"),
        QStringLiteral("finance_category"), QStringLiteral("menu_category"), QStringLiteral("menu"),
        QStringLiteral("department"), QStringLiteral("discount"), QStringLiteral("discount_step"),
        QStringLiteral("menu_group"), QStringLiteral("menu_group_rule"),
        QStringLiteral("n_plus_one_to_client"), QStringLiteral("order"), QStringLiteral("receipt"),
        QStringLiteral("order_status"), QStringLiteral("receipt_item"), QStringLiteral("receipt_fiscal"),
        QStringLiteral("payment_type"), QStringLiteral("receipt_payment"), QStringLiteral("hall"),
        QStringLiteral("table"), QStringLiteral("barcode"), QStringLiteral("legal_entity"),
        QStringLiteral("kkt_payment_object"), QStringLiteral("recipe_change"),
        QStringLiteral("recipe_change_to"), QStringLiteral("recipe_change_to_size"),
        QStringLiteral("recipe_size"), QStringLiteral("recipe_item"), QStringLiteral("recipe"),
        QStringLiteral("nomenclature"), QStringLiteral("receipt_item_recipe_change"),
        QStringLiteral("tap"), QStringLiteral("keg"), QStringLiteral("keg_action"),
        QStringLiteral("warehouse_writeoff_reason"), QStringLiteral("menu_tag_group"),
        QStringLiteral("menu_tag"), QStringLiteral("receipt_item_tag"),
    };
    // Exact comparison: "WT" would fall through to the full list below.
    if (appType == QLatin1String("wt"))
        return waiter;

    // Every other terminal takes every synchronised table and the ordered tables beyond them, but
    // never the configuration: that comes to it from the cloud.
    QStringList tables = syncedTables();
    // Working on a copy keeps the shared static list as it was. The check avoids duplicates, since
    // most ordered tables are synchronised ones as well; in effect "receipt_item_status_at" and
    // "max_logs" are appended.
    for (const QString &table : orderedTables()) {
        if (!tables.contains(table))
            tables.append(table);
    }
    tables.removeAll(QStringLiteral("config"));
    return tables;
}

// "kkt_task_raw" is not among them, so isTaskTable() is false for it although it is synchronised
// like the other two.
const QStringList &taskTables()
{
    static const QStringList tables = {QStringLiteral("kkt_task"), QStringLiteral("printer_task")};
    return tables;
}

bool isTaskTable(const QString &table)
{
    return taskTables().contains(table);
}

// Whole keys that stay on their terminal; the "local-sync-" family is covered by its prefix in
// isSyncedConfigKey() instead.
const QStringList &localConfigKeys()
{
    static const QStringList keys = {
        QStringLiteral("terminal"),    QStringLiteral("sync-config"), QStringLiteral("log-config"),
        QStringLiteral("waiter-config"), QStringLiteral("last_update"), QStringLiteral("tspiot-mock"),
    };
    return keys;
}

// A key is sent unless one of the two tests holds it back, so a new terminal-only key travels
// until it is listed or given the prefix. "terminal" and "local-sync-x" give false, while
// "Terminal" gives true because case counts.
bool isSyncedConfigKey(const QString &key)
{
    return !localConfigKeys().contains(key) && !key.startsWith(kLocalSyncPrefix);
}

// The links of a child table, empty for a table without any. The reference points into static data
// in both cases, so it stays valid after the call.
const QList<ParentLink> &parentLinks(const QString &childTable)
{
    // A table may have several parents, and "receipt" and "receipt_item" also point at themselves
    // (a return at its receipt, a discount item at its parent item). The table order cannot settle
    // those two links, as both rows have the same tableOrder().
    static const QHash<QString, QList<ParentLink>> links = {
        {QStringLiteral("shift_amount"), {{QStringLiteral("shift_uuid"), QStringLiteral("shift")}}},
        {QStringLiteral("shift_transaction"), {{QStringLiteral("shift_uuid"), QStringLiteral("shift")}}},
        {QStringLiteral("order"), {{QStringLiteral("shift_uuid"), QStringLiteral("shift")}}},
        {QStringLiteral("receipt"),
         {{QStringLiteral("shift_uuid"), QStringLiteral("shift")},
          {QStringLiteral("order_uuid"), QStringLiteral("order")},
          {QStringLiteral("return_uuid"), QStringLiteral("receipt")}}},
        {QStringLiteral("receipt_item"),
         {{QStringLiteral("receipt_uuid"), QStringLiteral("receipt")},
          {QStringLiteral("discount_parent_receipt_item_uuid"), QStringLiteral("receipt_item")}}},
        {QStringLiteral("receipt_item_status_at"),
         {{QStringLiteral("receipt_item_uuid"), QStringLiteral("receipt_item")}}},
        {QStringLiteral("receipt_item_recipe_change"),
         {{QStringLiteral("receipt_item_uuid"), QStringLiteral("receipt_item")}}},
        {QStringLiteral("receipt_payment"), {{QStringLiteral("receipt_uuid"), QStringLiteral("receipt")}}},
        {QStringLiteral("receipt_manual"), {{QStringLiteral("shift_uuid"), QStringLiteral("shift")}}},
        {QStringLiteral("receipt_fiscal"),
         {{QStringLiteral("receipt_uuid"), QStringLiteral("receipt")},
          {QStringLiteral("receipt_manual_uuid"), QStringLiteral("receipt_manual")}}},
        {QStringLiteral("receipt_manual_item"),
         {{QStringLiteral("receipt_manual_uuid"), QStringLiteral("receipt_manual")}}},
        {QStringLiteral("keg_action"), {{QStringLiteral("receipt_item_uuid"), QStringLiteral("receipt_item")}}},
        {QStringLiteral("table_booking"), {{QStringLiteral("order_uuid"), QStringLiteral("order")}}},
        {QStringLiteral("table_booking_to_table"),
         {{QStringLiteral("table_booking_uuid"), QStringLiteral("table_booking")}}},
    };
    // A static empty list, because returning a reference to a temporary one would leave it
    // dangling.
    static const QList<ParentLink> none;
    const auto it = links.constFind(childTable);
    return it == links.constEnd() ? none : it.value();
}

// value() returns an empty object for an unknown name without adding it to the hash. The caller
// gets its own copy and may fill it in.
QJsonObject newRowDefaults(const QString &table)
{
    return allRowDefaults().value(table);
}

// Ranks let a caller compare two statuses by number: from "in_progress" (1) back to "new" (0) is a
// step down, to a finished status (2) a step up.
int taskStatusRank(const QString &status)
{
    if (status == QLatin1String("new"))
        return 0;
    // Equal rank means a task may pass between these two in either direction without its rank
    // falling.
    if (status == QLatin1String("in_progress") || status == QLatin1String("interrupted"))
        return 1;
    // An unknown or empty status also lands here, so it ranks as high as a finished one.
    return 2;
}

// Only the table "menu" itself; "menu_category", "menu_group" and the like give false.
bool isMenuTable(const QString &table)
{
    return table == QLatin1String("menu");
}

} // namespace LocalSync
