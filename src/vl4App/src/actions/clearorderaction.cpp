#include "actions/clearorderaction.h"

#include "appcore/iappcore.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "pages/menu/menupage.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/alivecontinuation.h"

#include <QJsonArray>
#include <QtConcurrent>

namespace {

constexpr int kDeletedReasonRule = 14;

} // namespace

ClearOrderAction::ClearOrderAction(const QJsonObject &, IAppCore *core, const AppEnv *env, const Pages &pages,
                                   const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_reasons(m_menuPage->causeDialogBinding(), this)
{
    connect(m_menuPage->causeDialogBinding(), &CauseDialogBinding::causeClicked, this, &ClearOrderAction::causeClicked);
    connect(m_menuPage->causeDialogBinding(), &IDialogBinding::rejected, this, &ClearOrderAction::reject);
}

QFuture<void> ClearOrderAction::run()
{
    promise.start();
    BusinessAccessService *rules = businessAccessService;
    QFuture<QList<ReceiptItem>> items =
        unwrapOnce(thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order"), QStringLiteral("remove_item")}), this,
                  [this]() {
                      setPanelEnabled(m_menuPage, false);
                      return logicService->orderLogic(orderUuid).items(QStringLiteral("full"));
                  }));
    QFuture<BusinessRuleResult> judged =
        unwrapOnce(thenWhileAlive(items, this,
                  [rules](QList<ReceiptItem> items) {
                      // The quantity that goes, so that out-of-work quantities never cover an
                      // item in work.
                      QJsonArray uuids;
                      double quantity = 0;
                      for (const ReceiptItem &item : items) {
                          uuids.append(item.uuid());
                          quantity += item.quantity();
                      }
                      const QVariantMap value{{QStringLiteral("count"), quantity}, {QStringLiteral("item_uuids"), uuids}};
                      return QtConcurrent::run([rules, value]() { return rules->check(kDeletedReasonRule, value); });
                  }));
    QFuture<void> chain =
        unwrapOnce(thenWhileAlive(judged, this,
                  [this](BusinessRuleResult rule) {
                      if (!rule.allowed) {
                          // The reasons are asked on the menu page: with the page left or the order changed, the
                          // clearing ends as on their cancel.
                          if (!mayAskOnMenuPage()) {
                              cancelled();
                          } else {
                              m_reasons.claim([this]() { cancelled(); });
                              m_reasons.open();
                          }
                          return QtFuture::makeReadyFuture();
                      }
                      return thenWhileAlive(
                          dispatchOnOrder(QStringLiteral("clear_order"), QJsonObject{{QStringLiteral("uuid"), orderUuid}}),
                          this, [this](FlowResult) {
                              setPanelEnabled(m_menuPage, true);
                              finishAction();
                          });
                  }));
    endOnFailure(chain, [this]() { setPanelEnabled(m_menuPage, true); });
    return promise.future();
}

void ClearOrderAction::causeClicked(QString reasonUuid)
{
    if (!m_reasons.isHeld() || promise.future().isFinished())
        return;
    m_reasons.close();
    QFuture<void> printed =
        unwrapOnce(thenWhileAlive(dispatchOnOrder(QStringLiteral("clear_order"), QJsonObject{{QStringLiteral("uuid"), orderUuid},
                                                                                  {QStringLiteral("reason_uuid"), reasonUuid}}),
                       this, [this](FlowResult) { return printCancelToDepartments(); }));
    QFuture<void> chain = thenWhileAlive(printed, this, [this]() {
        setPanelEnabled(m_menuPage, true);
        finishAction();
    });
    endOnFailure(chain, [this]() { setPanelEnabled(m_menuPage, true); });
}

void ClearOrderAction::reject()
{
    if (m_reasons.isHeld())
        cancelled();
}

void ClearOrderAction::cancelled()
{
    if (promise.future().isFinished())
        return;
    setPanelEnabled(m_menuPage, true);
    finishAction();
}
