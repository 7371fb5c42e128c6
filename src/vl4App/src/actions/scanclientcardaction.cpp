#include "actions/scanclientcardaction.h"

#include "actions/actionending.h"
#include "logic/clientlogic.h"
#include "logic/logicservice.h"
#include "pages/client/clientpage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"

#include <QRegularExpression>

namespace {

// Barcode lengths that end in a check digit (EAN-8, UPC-A, EAN-13).
bool endsInCheckDigit(const QString &digits)
{
    return digits.size() == 8 || digits.size() == 12 || digits.size() == 13;
}

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits.at(first) == u'0')
        ++first;
    return digits.mid(first);
}

} // namespace

ScanClientCardAction::ScanClientCardAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                           const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_barcode(args.value(QStringLiteral("barcode")).toString()),
      m_clientPage(pages.clientPage)
{
}

QString ScanClientCardAction::cardNumber() const
{
    return QString::fromLocal8Bit(QByteArray::fromBase64(m_barcode.toLatin1()).trimmed());
}

QStringList ScanClientCardAction::cardNumberCandidates(const QString &text)
{
    QStringList candidates{text};
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    if (digitsOnly.match(text).hasMatch()) {
        // Beyond 64 bits the digits are no number a card could carry.
        bool fits = false;
        text.toLongLong(&fits);
        if (fits)
            candidates << withoutLeadingZeros(text);
        if (endsInCheckDigit(text))
            candidates << withoutLeadingZeros(text.chopped(1));
        for (const QString &entry : QStringList(candidates))
            if (entry.size() == 11 && (entry.startsWith(u'7') || entry.startsWith(u'8')))
                candidates << QStringLiteral("+7") + entry.mid(1);
    }
    candidates.removeDuplicates();
    return candidates;
}

Client ScanClientCardAction::findClient(const QString &text) const
{
    for (const QString &candidate : cardNumberCandidates(text)) {
        const Client client = logicService->clientLogic(QString()).clientByNumber(candidate).result();
        if (!client.uuid().isEmpty())
            return client;
    }
    return Client();
}

void ScanClientCardAction::setClientPageEnabled(bool enabled)
{
    holdPage(m_clientPage ? m_clientPage->pageLock() : nullptr, !enabled);
}

void ScanClientCardAction::end()
{
    setClientPageEnabled(true);
    finishAction();
}

QFuture<void> ScanClientCardAction::run()
{
    promise.start();
    setClientPageEnabled(false);
    const QString text = cardNumber();
    const QString notFound = tr("Гость с картой %1 не найден").arg(text);
    // A blank scan names no card: looking it up would find any guest stored without a card or phone.
    if (text.isEmpty()) {
        showStatus(notFound, QString());
        end();
        return promise.future();
    }

    const ScanClientCardAction *self = this;
    QFuture<Client> found = checkEditOrderThen(QString(), {QStringLiteral("edit_order")},
                                               [self, text]() { return self->findClient(text); });
    QFuture<FlowResult> attached =
        unwrapOnce(thenWhileAlive(found, this,
                  [this, notFound](Client client) {
                      if (client.uuid().isEmpty())
                          throw TextException(notFound, QString());
                      return addClientToOrder(client);
                  }));
    whenSettled(
        attached, this,
        [this](const FlowResult &) {
            setClientPageEnabled(true);
            if (m_clientPage)
                emit m_clientPage->clientSelected();
            finishAction();
        },
        [this](const ActionFailure &failure) {
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
            end();
        });
    return promise.future();
}

QFuture<FlowResult> ScanClientCardAction::addClientToOrder(const Client &client)
{
    const QString name = (client.firstname() + QLatin1Char(' ') + client.lastname()).trimmed();
    return thenWhileAlive(changeOrderClient(client.uuid(), false), this, [this, name](FlowResult result) {
        showStatus(tr("Клиент %1 добавлен в заказ").arg(name), QString(), false);
        return result;
    });
}
