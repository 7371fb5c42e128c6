#include "actions/removeorderactionbase.h"

#include "appcore/iappcore.h"
#include "dialogs/causedialogbinding.h"
#include "dialogs/statusdialogbinding.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "shared/alivecontinuation.h"

#include <QCoreApplication>
#include <QJsonObject>

RemoveOrderActionBase::RemoveOrderActionBase(const QString &removedUuid, StatusDialogBinding *question,
                                             CauseDialogBinding *reason, IAppCore *core, const AppEnv *env,
                                             const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), removedUuid(removedUuid), m_question(question),
      m_reason(reason), m_clearQuestion(question, this), m_reasons(reason, this)
{
    connectAnswers();
}

RemoveOrderActionBase::RemoveOrderActionBase(OnRemovedOrder, const QString &removedUuid, StatusDialogBinding *question,
                                             CauseDialogBinding *reason, IAppCore *core, const AppEnv *env,
                                             const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(removedUuid, core, env, pages, services, root), removedUuid(removedUuid),
      m_question(question), m_reason(reason), m_clearQuestion(question, this), m_reasons(reason, this)
{
    connectAnswers();
}

void RemoveOrderActionBase::connectAnswers()
{
    connect(m_question, &IDialogBinding::accepted, this, [this]() {
        if (!m_clearQuestion.isHeld())
            return;
        m_clearQuestion.release();
        clearAccepted();
    });
    connect(m_question, &IDialogBinding::rejected, this, [this]() {
        if (m_clearQuestion.isHeld())
            endDeclined();
    });
    connect(m_reason, &CauseDialogBinding::causeClicked, this, [this](const QString &reasonUuid) {
        if (!m_reasons.isHeld())
            return;
        m_reasons.close();
        reasonPicked(reasonUuid);
    });
    connect(m_reason, &IDialogBinding::rejected, this, [this]() {
        if (m_reasons.isHeld())
            endDeclined();
    });
}

QString RemoveOrderActionBase::text(const char *source) const
{
    return QCoreApplication::translate(metaObject()->className(), source);
}

QFuture<void> RemoveOrderActionBase::run()
{
    promise.start();
    if (removedUuid.isEmpty()) {
        // Without the order named, the rules would judge whatever order is selected.
        showStatus(text("Невозможно удалить заказ!"), text("Заказ не найден!"));
        finishAction();
        return promise.future();
    }
    auto count = std::make_shared<int>(0);
    QFuture<void> checked = unwrapOnce(thenWhileAlive(logicService->orderLogic(removedUuid).receiptItemCount(), this,
                                           [this, count](int items) {
                                               *count = items;
                                               QStringList rights{QStringLiteral("edit_order"),
                                                                  QStringLiteral("remove_order")};
                                               if (items > 0)
                                                   rights << QStringLiteral("remove_item");
                                               return checkEditOrder(removedUuid, rights);
                                           }));
    QFuture<void> chain = unwrapOnce(thenWhileAlive(checked, this,
                                         [this, count]() {
                                             if (*count <= 0) {
                                                 enablePage(false);
                                                 return removeOrder();
                                             }
                                             if (!mayAsk()) {
                                                 endDeclined();
                                                 return QtFuture::makeReadyFuture();
                                             }
                                             m_clearQuestion.claim([this]() { endDeclined(); });
                                             m_question->setText(text("Необходимо очистить заказ"));
                                             m_question->setBody(QString());
                                             m_question->setAcceptType(QStringLiteral("attention"));
                                             m_question->setAcceptText(text("Очистить"));
                                             m_question->setIsError(true);
                                             m_question->setVisibleCancel(true);
                                             m_question->setVisibleAccept(true);
                                             m_clearQuestion.open();
                                             return QtFuture::makeReadyFuture();
                                         }));
    endOnFailure(chain, [this]() { enablePage(true); });
    return promise.future();
}

void RemoveOrderActionBase::clearAccepted()
{
    // Every failure here ends the action, the question's own too: no action is left waiting on a
    // later answer.
    QFuture<void> chain =
        unwrapOnce(thenWhileAlive(logicService->orderLogic(removedUuid).haveItemsInWork(), this,
                       [this](bool inWork) {
                           if (inWork) {
                               if (!mayAsk()) {
                                   endDeclined();
                                   return QtFuture::makeReadyFuture();
                               }
                               m_reasons.claim([this]() { endDeclined(); });
                               m_reasons.open();
                               return QtFuture::makeReadyFuture();
                           }
                           enablePage(false);
                           return unwrapOnce(thenWhileAlive(clearOrder(QString()), this, [this](FlowResult) { return removeOrder(); }));
                       }));
    endOnFailure(chain, [this]() { enablePage(true); });
}

void RemoveOrderActionBase::reasonPicked(const QString &reasonUuid)
{
    QFuture<void> chain = unwrapOnce(thenWhileAlive(clearWithReason(reasonUuid), this, [this]() { return removeOrder(); }));
    endOnFailure(chain, [this]() { enablePage(true); });
}

void RemoveOrderActionBase::endDeclined()
{
    if (promise.future().isFinished())
        return;
    enablePage(true);
    promise.future().cancel();
    finishAction();
}

QFuture<FlowResult> RemoveOrderActionBase::clearOrder(const QString &reasonUuid)
{
    return dispatchOnOrder(QStringLiteral("clear_order"), QJsonObject{{QStringLiteral("uuid"), removedUuid},
                                                                     {QStringLiteral("reason_uuid"), reasonUuid}});
}

QFuture<void> RemoveOrderActionBase::clearWithReason(const QString &reasonUuid)
{
    return thenWhileAlive(clearOrder(reasonUuid), this, [](FlowResult) {});
}

QFuture<void> RemoveOrderActionBase::removeOrder()
{
    return thenWhileAlive(
        dispatchOnOrder(QStringLiteral("remove_order"), QJsonObject{{QStringLiteral("uuid"), removedUuid}}), this,
        [this](FlowResult) {
            enablePage(true);
            m_reasons.close();
            orderRemoved();
            finishAction();
        });
}
