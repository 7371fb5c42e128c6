#include "services/useraccess/businessaccessservice.h"

#include "flows/discount/discountschedule.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/useraccess/businessrulequeries.h"
#include "services/useraccess/emailaddress.h"
#include "shared/exceptions/appexception.h"
#include "shared/icodecheckservice.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>

namespace Queries = BusinessRuleQueries;

namespace {

const QStringList kSaleReceiptTypes{QStringLiteral("full"), QStringLiteral("advance"), QStringLiteral("pre_payment")};

bool isClosed(const Shift& shift)
{
    return shift.closed_at().isValid();
}

} // namespace

BusinessAccessService::BusinessAccessService(AppEnv* env, LogicService* logic, ICodeCheckService* codeCheck,
                                             QObject* parent)
    : IService(parent), m_env(env), m_logic(logic), m_codeCheck(codeCheck)
{
    m_names = {{QStringLiteral("open_shift"), 0},
               {QStringLiteral("close_shift"), 1},
               {QStringLiteral("create_transaction"), 2},
               {QStringLiteral("open_personal_shift"), 3},
               {QStringLiteral("close_personal_shift"), 4},
               {QStringLiteral("remove_order"), 5},
               {QStringLiteral("edit_order"), 6},
               {QStringLiteral("printed_predcheck"), 7},
               {QStringLiteral("edit_after_correction"), 8},
               {QStringLiteral("create_order"), 9},
               {QStringLiteral("pay_order"), 10},
               {QStringLiteral("undo_discount_receipt"), 12},
               {QStringLiteral("undo_discount_item"), 13},
               {QStringLiteral("need_deleted_reason_for_receipt_item"), 14},
               {QStringLiteral("apply_ready_discount"), 15}};
}

void BusinessAccessService::run() {}

void BusinessAccessService::stop() {}

BusinessRuleResult BusinessAccessService::refuse(const char* text) const
{
    return BusinessRuleResult{tr(text), false};
}

BusinessRuleResult BusinessAccessService::allow()
{
    return BusinessRuleResult{QString(), true};
}

BusinessRuleResult BusinessAccessService::check(int code, const QVariant& argument) const
{
    return evaluate(code, argument);
}

BusinessRuleResult BusinessAccessService::evaluate(int code, const QVariant& argument) const
{
    switch (code) {
    case 0: return openShift();
    case 1: return closeShift();
    case 2: return createTransaction(argument);
    case 3: return openPersonalShift();
    case 4: return closePersonalShift();
    case 5: return removeOrder(argument.toString());
    case 6: return editOrder(argument.toString());
    case 7: return printedPredcheck(argument.toString());
    case 8: return editAfterCorrection(argument.toString());
    case 9: return createOrder();
    case 10: return payOrder();
    case 11: {
        Client client;
        if (argument.canConvert<Client>())
            client = argument.value<Client>();
        return saveGuest(client);
    }
    case 12: return undoDiscountReceipt();
    case 13: return undoDiscountItem(argument.toString());
    case 14: return needDeletedReason(argument);
    case 15: return applyReadyDiscount(argument);
    case 16: return receiptsUntouched(argument.toString());
    case 17: return generalShiftOpen();
    case 18: return divideOrder(argument.toString());
    default: return refuse("Неизвестное действие");
    }
}

BusinessRuleResult BusinessAccessService::checkByName(const QString& action)
{
    const auto found = m_names.constFind(action);
    if (found == m_names.cend())
        return refuse("Неизвестное действие");
    // A failing query must not reach the QML engine: it refuses with its message.
    try {
        return check(*found, QVariant());
    } catch (const AppException& error) {
        writeLog(QStringLiteral("[BUSINESSACCESS] op=check status=error action=%1 msg=%2 desc=%3")
                     .arg(action, error.message(), error.description()),
                 QStringLiteral("businessaccessservice"), QStringLiteral("BusinessAccessService::checkByName"),
                 __LINE__, LogLevel::Critical);
        return BusinessRuleResult{error.message(), false};
    }
}

void BusinessAccessService::can(QString action, QJSValue callback)
{
    const BusinessRuleResult result = checkByName(action);
    if (callback.isCallable())
        callback.call({result.allowed ? QJSValue(false) : QJSValue(result.message)});
}

bool BusinessAccessService::accessTo(QString action)
{
    return checkByName(action).allowed;
}

// Rule 0.
BusinessRuleResult BusinessAccessService::openShift() const
{
    if (!m_env->terminalConfig.get().is_master)
        return refuse("Открывать смену можно только на главном терминале");
    if (m_env->generalShift.get().isOpen())
        return refuse("Общая смена уже открыта");

    // The server's time counts only while the device clock has not been moved
    // since it was measured.
    const ServerClock clock = m_env->serverClock.get();
    if (clock.timer.isValid()) {
        const qint64 wallElapsed = QDateTime::currentMSecsSinceEpoch() - clock.measuredAt;
        const bool measurementHolds = std::llabs(wallElapsed - clock.timer.elapsed()) <= 60000;
        if (measurementHolds && std::llabs(clock.offset) > 300)
            return BusinessRuleResult{
                tr("Неправильно установлено время на устройстве: расхождение с сервером %1 мин. Исправьте время и "
                   "повторите")
                    .arg(std::llabs(clock.offset) / 60),
                false};
    }
    return allow();
}

// Rule 1.
BusinessRuleResult BusinessAccessService::closeShift() const
{
    if (!m_env->terminalConfig.get().is_master)
        return refuse("Закрывать смену можно только на главном терминале");
    const Shift general = m_env->generalShift.get();
    if (!general.isOpen())
        return refuse("Общая смена уже закрыта");

    const QStringList unpaidReceipts = Queries::numberOrdersWithUnpaidReceipt(general.uuid());
    QStringList unpaidOrders = Queries::numberUnpaidOrders(general.uuid());
    unpaidOrders.removeIf([&](const QString& number) { return unpaidReceipts.contains(number); });
    if (unpaidReceipts.isEmpty() && unpaidOrders.isEmpty())
        return allow();

    QStringList lines;
    if (!unpaidReceipts.isEmpty())
        lines.append(QStringLiteral("Не оплачены чеки в заказах: %1").arg(unpaidReceipts.join(QStringLiteral(", "))));
    if (!unpaidOrders.isEmpty())
        lines.append(QStringLiteral("Не закрыты заказы: %1").arg(unpaidOrders.join(QStringLiteral(", "))));
    return BusinessRuleResult{lines.join(QLatin1Char('\n')), false};
}

// Rule 2.
BusinessRuleResult BusinessAccessService::createTransaction(const QVariant& argument) const
{
    const QJsonObject transaction = argument.toJsonObject();
    const bool fiscal = transaction.value(QStringLiteral("is_fiscal")).toBool(false);
    const QJsonValue processed = transaction.value(QStringLiteral("processed_at"));
    qint64 processedAt = 0;
    if (processed.isDouble() && processed.toDouble() == double(qint64(processed.toDouble())))
        processedAt = qint64(processed.toDouble());

    if (fiscal && !m_env->terminalConfig.get().is_master)
        return refuse("Проводить фискальные транзакции можно только на главном терминале");
    const Shift general = m_env->generalShift.get();
    if (!general.isOpen())
        return refuse("Общая смена еще не открыта");
    const qint64 openedAt = general.created_at().toSecsSinceEpoch();
    if (processedAt < openedAt)
        return refuse("Нельзя провести транзакцию раньше открытия смены");
    if (processedAt > openedAt + 86400)
        return refuse("Смена превысила 24 часа. Транзакция невозможна.");
    return allow();
}

// Rule 3.
BusinessRuleResult BusinessAccessService::openPersonalShift() const
{
    const Shift general = m_env->generalShift.get();
    if (!general.isOpen())
        return refuse("Общая смена еще не открыта");
    if (m_env->personalShift.get().isOpen())
        return refuse("Личная смена уже открыта");
    if (Queries::personalShiftOfUser(general.uuid(), m_env->user.get().id).isOpen())
        return refuse("Личная смена уже открыта");
    return allow();
}

// Rule 4.
BusinessRuleResult BusinessAccessService::closePersonalShift() const
{
    return m_env->personalShift.get().isOpen() ? allow() : refuse("Личная смена еще не открыта");
}

BusinessRuleResult BusinessAccessService::scanSaleReceipts(const QString& orderUuid) const
{
    for (const Receipt& receipt : Queries::receipts(orderUuid, kSaleReceiptTypes)) {
        if (receipt.is_paid() && receipt.type() == QLatin1String("full"))
            return refuse("Заказ частично оплачен");
        if (!receipt.is_paid() && receipt.is_printed())
            return refuse("В заказе чек ожидает подтверждения");
    }
    return allow();
}

Order BusinessAccessService::resolveOrder(const QString& uuid) const
{
    const Order selected = m_env->order.get();
    if (uuid.isEmpty() || uuid == selected.uuid())
        return selected;
    return Queries::order(uuid);
}

// Rule 5.
BusinessRuleResult BusinessAccessService::removeOrder(const QString& uuid) const
{
    if (isClosed(m_env->generalShift.get()))
        return refuse("Смена закрыта");
    const Order order = Queries::order(uuid);
    if (order.uuid().isEmpty())
        return refuse("Невалидный заказ");
    if (order.is_paid())
        return refuse("Заказ оплачен");
    if (!Queries::items(uuid, {QStringLiteral("full")}).isEmpty())
        return refuse("Сначала удалите позиции из заказа");
    return scanSaleReceipts(uuid);
}

// Rule 6.
BusinessRuleResult BusinessAccessService::editOrder(const QString& uuid) const
{
    if (isClosed(m_env->generalShift.get()))
        return refuse("Смена закрыта");
    const Order order = resolveOrder(uuid);
    if (order.is_paid())
        return refuse("Заказ оплачен");
    return scanSaleReceipts(order.uuid());
}

// Rule 7.
BusinessRuleResult BusinessAccessService::printedPredcheck(const QString& uuid) const
{
    return resolveOrder(uuid).is_printed_predcheck() ? refuse("Предчек распечатан") : allow();
}

// Rule 8.
BusinessRuleResult BusinessAccessService::editAfterCorrection(const QString& uuid) const
{
    const Order order = resolveOrder(uuid);
    for (const Receipt& receipt : Queries::receipts(order.uuid(), {QStringLiteral("full")}))
        if (receipt.waiting_correction() && !receipt.is_paid())
            return refuse("В заказе чек ожидает коррекции");
    return allow();
}

// Rule 9.
BusinessRuleResult BusinessAccessService::createOrder() const
{
    const Shift general = m_env->generalShift.get();
    if (isClosed(general))
        return refuse("Смена закрыта");
    if (!general.isOpen())
        return refuse("Общая смена еще не открыта");
    return allow();
}

// Rule 12.
BusinessRuleResult BusinessAccessService::undoDiscountReceipt() const
{
    for (const Receipt& receipt : Queries::receipts(m_env->order.get().uuid(), {QStringLiteral("full")}))
        if (receipt.discount_base_percent() == 0 && receipt.discount_base_sum() == 0)
            return refuse("Скидка отсутствует");
    return allow();
}

// Rule 13.
BusinessRuleResult BusinessAccessService::undoDiscountItem(const QString& uuid) const
{
    const ReceiptItem item = ReceiptItemLogic(uuid).item().result();
    if (item.uuid().isEmpty())
        return refuse("Невалидная позиция");
    if (item.discount_amount() == 0)
        return refuse("Скидка отсутствует");
    return allow();
}

// Rule 14.
BusinessRuleResult BusinessAccessService::needDeletedReason(const QVariant& argument) const
{
    const QVariantMap request = argument.toMap();
    QStringList uuids;
    for (const QVariant& uuid : request.value(QStringLiteral("item_uuids")).toList())
        uuids.append(uuid.typeId() == QMetaType::QString ? uuid.toString() : QString());

    // Items not yet sent to work can be removed without a reason, newest first.
    double remaining = request.value(QStringLiteral("count")).toDouble();
    for (const ReceiptItem& item : ReceiptItemLogic(QString()).listByUuids(uuids).result()) {
        if (!item.in_work())
            remaining -= item.quantity();
        if (remaining <= 0)
            return allow();
    }
    return refuse("Позиция в работе, нужно указать причину");
}

// Rule 15.
BusinessRuleResult BusinessAccessService::applyReadyDiscount(const QVariant& argument) const
{
    return DiscountSchedule().isAvailableNow(argument.toJsonObject()) ? allow() : refuse("Срок действия скидки истек");
}

// Rule 16.
BusinessRuleResult BusinessAccessService::receiptsUntouched(const QString& uuid) const
{
    QList<Receipt> receipts;
    if (uuid.isEmpty()) {
        receipts = Queries::receiptsForPayment(m_env->order.get());
    } else {
        const Receipt receipt = ReceiptLogic(uuid).receipt().result();
        if (receipt.uuid().isEmpty())
            return refuse("Чек не найден");
        receipts.append(receipt);
    }
    for (const Receipt& receipt : receipts) {
        if (receipt.is_paid())
            return refuse("Присутствует оплаченный чек");
        if (receipt.is_printed())
            return refuse("Присутствует распечатанный чек");
    }
    return allow();
}

// Rule 17.
BusinessRuleResult BusinessAccessService::generalShiftOpen() const
{
    return m_env->generalShift.get().isOpen() ? allow() : refuse("Общая смена еще не открыта");
}

// Rule 18.
BusinessRuleResult BusinessAccessService::divideOrder(const QString& uuid) const
{
    const Order order = Queries::order(uuid);
    if (order.uuid().isEmpty() || order.deleted_at().isValid())
        return refuse("Невалидный заказ");
    if (order.is_paid())
        return refuse("Заказ оплачен");
    if (const BusinessRuleResult edit = editOrder(uuid); !edit.allowed)
        return edit;
    if (const BusinessRuleResult create = createOrder(); !create.allowed)
        return create;
    if (order.is_delivery())
        return refuse("Заказ доставки нельзя разделить");
    if (order.shift_uuid().isEmpty())
        return refuse("Заказ без смены (бронь)");
    const QString generalUuid = m_env->generalShift.get().uuid();
    if (order.shift_uuid() != generalUuid)
        return refuse("Заказ относится к другой смене");
    for (const Receipt& receipt : Queries::receipts(uuid, kSaleReceiptTypes))
        if (receipt.type() != QLatin1String("full"))
            return refuse("В заказе есть аванс или предоплата");
    if (const BusinessRuleResult correction = editAfterCorrection(uuid); !correction.allowed)
        return correction;
    if (Queries::paymentCount(uuid, kSaleReceiptTypes) > 0)
        return refuse("Оплата заказа начата, но не завершена");
    if (Queries::itemsToDivide(uuid, generalUuid).size() < 2)
        return refuse("В заказе меньше двух позиций");
    return allow();
}

// Rule 10.
BusinessRuleResult BusinessAccessService::payOrder() const
{
    const QString orderUuid = m_env->order.get().uuid();
    const PointConfig point = m_env->pointConfig.get();
    const QList<Receipt> receipts = Queries::receipts(orderUuid, kSaleReceiptTypes);
    const QList<ReceiptItem> items = Queries::items(orderUuid, kSaleReceiptTypes);

    QSet<QString> unpaidReceipts;
    for (const Receipt& receipt : receipts)
        if (!receipt.is_paid() && !receipt.deleted_at().isValid())
            unpaidReceipts.insert(receipt.uuid());

    QSet<QString> failures;
    for (const ReceiptItem& item : items) {
        if (!unpaidReceipts.contains(item.receipt_uuid()))
            continue;
        const auto [passed, message] = checkMarkcodeStatuses(item, point.check_markcode_mode);
        if (!passed)
            failures.insert(message);
    }

    if (!point.is_skip_markcode && !unpaidReceipts.isEmpty()) {
        QStringList missing;
        for (const ReceiptItem& item : Queries::itemsWithEmptyMarkcode(orderUuid, unpaidReceipts.values())) {
            const Menu menu = Queries::menu(item.menu_id());
            if (missing.contains(menu.name()))
                continue;
            const Nomenclature nomenclature = Queries::nomenclatureOfMenu(item.menu_id());
            if (m_codeCheck && m_codeCheck->needMarkcode(menu, nomenclature))
                missing.append(menu.name());
        }
        if (!missing.isEmpty())
            return BusinessRuleResult{tr("Отсканируйте коды маркировки: %1").arg(missing.join(QStringLiteral(", "))),
                                      false};
    }

    if (unpaidReceipts.isEmpty())
        return refuse("Заказ уже оплачен!");
    if (failures.isEmpty())
        return allow();
    return BusinessRuleResult{tr("Маркировка не прошла проверку: ") + QStringList(failures.values()).join(QStringLiteral(", ")),
                              false};
}

QPair<bool, QString> BusinessAccessService::checkMarkcodeStatuses(const ReceiptItem& item, const QString& mode) const
{
    const QString r = item.rr_status();
    const QString l = item.lmchz_status();
    const QString o = item.oism_status();
    const QString t = item.tspiot_status();
    auto failed = [this](const char* text) { return qMakePair(false, tr(text)); };
    const QPair<bool, QString> passed{true, QString()};

    if (r.isEmpty() && l.isEmpty() && t.isEmpty() && o.isEmpty())
        return passed;
    if (item.markcode().isEmpty())
        return passed;
    if (mode == QLatin1String("none"))
        return passed;
    if (r == QLatin1String("blocked") || t == QLatin1String("blocked"))
        return failed("есть заблокированные товары");
    if (r == QLatin1String("pending") || l == QLatin1String("pending") || o == QLatin1String("pending"))
        return failed("есть товары ожидающие проверку");

    auto rlo = [&](const char* rr, const char* lm, const char* oi) {
        return r == QLatin1String(rr) && l == QLatin1String(lm) && o == QLatin1String(oi);
    };
    if (mode == QLatin1String("strict")) {
        if (r == QLatin1String("cancel")
            && (l == QLatin1String("blocked") || l == QLatin1String("error") || l == QLatin1String("cancel")))
            return failed("есть товары не прошедшие проверку");
        if (rlo("error", "cancel", "success"))
            return failed("есть товары не прошедшие проверку");
        if (rlo("error", "success", "success") || rlo("success", "cancel", "success") || rlo("cancel", "success", "success"))
            return passed;
        if (rlo("error", "success", "decision") || rlo("success", "cancel", "decision")
            || rlo("cancel", "success", "decision"))
            return failed("есть заблокированные товары");
        return failed("неизвестный статус");
    }
    if (mode == QLatin1String("basic")) {
        if (rlo("error", "cancel", "success") || l == QLatin1String("blocked") || l == QLatin1String("error"))
            return failed("есть товары не прошедшие проверку");
        return passed;
    }
    return failed("неизвестный статус");
}

QStringList BusinessAccessService::guestFormFieldNames()
{
    return {QStringLiteral("lastname"),     QStringLiteral("firstname"), QStringLiteral("patronymic"),
            QStringLiteral("phone_number"), QStringLiteral("email"),     QStringLiteral("card_number")};
}

QList<GuestFieldEntry> BusinessAccessService::guestFieldEntries(const Client& client) const
{
    return {
        {QStringLiteral("lastname"), tr("Фамилия"), client.lastname().trimmed().isEmpty()},
        {QStringLiteral("firstname"), tr("Имя"), client.firstname().trimmed().isEmpty()},
        {QStringLiteral("patronymic"), tr("Отчество"), client.patronymic().trimmed().isEmpty()},
        {QStringLiteral("phone_number"), tr("Телефон"), client.phone_number().isEmpty()},
        {QStringLiteral("email"), tr("E-mail"), client.email().trimmed().isEmpty()},
        {QStringLiteral("date_birth"), tr("Дата рождения"), client.date_birth().isEmpty()},
        {QStringLiteral("card_number"), tr("Номер карты"), client.card_number().trimmed().isEmpty()},
        {QStringLiteral("discount"), tr("Программа"), client.discount_id() == 0},
        {QStringLiteral("comment"), tr("Комментарий"), client.comment().trimmed().isEmpty()},
    };
}

// Rule 11.
BusinessRuleResult BusinessAccessService::saveGuest(const Client& client) const
{
    const QList<GuestScreenConfig::Field> fields = m_env->guestScreenConfig.get().fields;
    auto visible = [&](const QString& key) {
        for (const GuestScreenConfig::Field& field : fields)
            if (field.name == key && field.is_visible)
                return true;
        return false;
    };
    auto required = [&](const QString& key) {
        for (const GuestScreenConfig::Field& field : fields)
            if (field.name == key && field.is_visible && field.is_required)
                return true;
        return false;
    };

    const QStringList searchFields = guestFormFieldNames();
    if (std::none_of(searchFields.cbegin(), searchFields.cend(), visible))
        return refuse("В настройках точки скрыты все поля гостя, по которым его можно найти. Включите в админке хотя "
                      "бы одно из полей: фамилия, имя, отчество, телефон, e-mail или номер карты");

    QStringList missing;
    QStringList searchable;
    bool anyFilled = false;
    for (const GuestFieldEntry& entry : guestFieldEntries(client)) {
        if (entry.isEmpty && required(entry.key))
            missing.append(entry.caption);
        if (searchFields.contains(entry.key)) {
            if (visible(entry.key))
                searchable.append(entry.caption);
            if (!entry.isEmpty)
                anyFilled = true;
        }
    }
    if (!missing.isEmpty())
        return BusinessRuleResult{tr("Заполните обязательные поля: %1").arg(missing.join(QStringLiteral(", "))), false};
    if (!anyFilled)
        return BusinessRuleResult{tr("Заполните хотя бы одно поле: %1").arg(searchable.join(QStringLiteral(", "))),
                                  false};
    if (!client.email().isEmpty() && !isValidEmailAddress(client.email()))
        return refuse("Некорректный e-mail");

    const bool compareNames =
        (!client.firstname().isEmpty() || !client.lastname().isEmpty()) && !client.date_birth().isEmpty();
    for (const Client& candidate : Queries::clients()) {
        if (candidate.uuid() == client.uuid())
            continue;
        QString text;
        if (compareNames && candidate.firstname() == client.firstname() && candidate.lastname() == client.lastname()
            && candidate.date_birth() == client.date_birth())
            text += tr("Данный клиент зарегистрирован.\n");
        if (!client.phone_number().isEmpty() && client.phone_number() == candidate.phone_number())
            text += tr("Данный номер телефона занят.\n");
        if (!client.email().isEmpty() && client.email().toLower() == candidate.email().toLower())
            text += tr("Данный email занят.\n");
        if (!client.card_number().isEmpty() && client.card_number() == candidate.card_number())
            text += tr("Данный номер карты занят.\n");
        if (!text.isEmpty())
            return BusinessRuleResult{text, false};
    }
    return allow();
}

bool BusinessAccessService::isValidPhoneNumber(const QString& text) const
{
    static const QRegularExpression separators(QStringLiteral("[\\s()-]"));
    static const QRegularExpression international(QStringLiteral("^\\+[0-9]+$"));
    QString number = text;
    number.remove(separators);
    if (!international.match(number).hasMatch() || number.size() > 16)
        return false;
    for (const QString& code : m_env->commonConfig.get().phoneCountryCodes()) {
        if (!number.startsWith(code))
            continue;
        const qsizetype digits = number.size() - code.size();
        return code == QLatin1String("+7") ? digits == 10 : digits > 6;
    }
    return false;
}

bool BusinessAccessService::isPhonePrefixOnly(const QString& text) const
{
    static const QRegularExpression nonDigits(QStringLiteral("\\D"));
    QString digits = text;
    digits.remove(nonDigits);
    if (digits.isEmpty())
        return true;
    for (const QString& code : m_env->commonConfig.get().phoneCountryCodes())
        if (digits == code.mid(1))
            return true;
    return false;
}
