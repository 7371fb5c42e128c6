#include "actions/changestoplistaction.h"

#include "appcore/iappcore.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/exceptions/appexception.h"

ChangeStopListAction::ChangeStopListAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                           const Pages &pages, const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), m_menuIds(args.value(QStringLiteral("menu_ids")).toArray()),
      m_isStopped(args.value(QStringLiteral("is_stopped")).toBool()), m_menuPage(pages.menuPage),
      m_binding(m_menuPage ? m_menuPage->textAreaDialogBinding() : nullptr), m_comment(m_binding, this)
{
    if (m_binding) {
        connect(m_binding, &IDialogBinding::accepted, this, &ChangeStopListAction::commentAccepted);
        connect(m_binding, &IDialogBinding::rejected, this, &ChangeStopListAction::reject);
    }
    m_menuPageLeaving.watch(m_menuPage, this);
}

void ChangeStopListAction::finish()
{
    m_comment.release();
    m_result.finish();
}

void ChangeStopListAction::end(const ActionFailure &failure)
{
    if (!failure.backedOut)
        showStatus(failure.message, failure.description);
    finish();
}

QFuture<void> ChangeStopListAction::run()
{
    m_result.start();
    QFuture<void> granted = userAccessService ? userAccessService->can(QStringLiteral("edit_menu"))
                                              : QtFuture::makeExceptionalFuture(AppException());
    whenSettled(
        granted, this,
        [this]() {
            // Taking a position off the stop list needs no comment.
            if (m_isStopped || !m_binding) {
                changeStopList();
                return;
            }
            // The comment is asked on the menu page: with the page left during the check, the position stays
            // as it is, as on the comment's cancel; so it does when another action takes the comment over.
            if (m_menuPageLeaving.isLeft()) {
                finish();
                return;
            }
            m_comment.claim([this]() { overtaken(); });
            m_comment.open();
        },
        [this](const ActionFailure &failure) { end(failure); });
    return m_result.future();
}

void ChangeStopListAction::commentAccepted()
{
    if (!m_comment.isHeld() || m_result.isEnded())
        return;
    m_comment.release();
    changeStopList();
}

void ChangeStopListAction::changeStopList()
{
    const QString comment = m_binding ? m_binding->text() : QString();
    // Sent, the comment is this position's: the dialog may open for another position before the flow answers, and
    // it starts empty for that one, as after a save. A refusal gives the comment back for the next try, unless the
    // dialog is another's by then. A comment that another action holds the dialog for is never touched.
    const bool commentIsOurs = m_binding && !DialogClaim::isClaimed(m_binding);
    if (commentIsOurs)
        m_binding->setText(QString());
    const QJsonObject parameters{{QStringLiteral("menu_ids"), m_menuIds}, {QStringLiteral("comment"), comment}};
    whenSettled(
        core->dispatch(QStringLiteral("change_stop_list_menu_flow"), parameters), this,
        [this](const FlowResult &) {
            if (m_menuPage && m_menuPage->receiptItemViewModel())
                m_menuPage->receiptItemViewModel()->update();
            finish();
        },
        [this, comment, commentIsOurs](const ActionFailure &failure) {
            if (commentIsOurs && !DialogClaim::isClaimed(m_binding))
                m_binding->setText(comment);
            end(failure);
        });
}

// Another comment, of another position or of this one tapped again, has taken the dialog over while it stood open
// for this one. This one ends as the dialog's cancel would end it, and empties what was typed as the cancel does: that
// was typed for this one, and the dialog is the other's now, to stand for it as if it had opened for it alone.
void ChangeStopListAction::overtaken()
{
    if (m_binding)
        m_binding->setText(QString());
    finish();
}

// The comment closed without saving: by its cancel, which has emptied the text before it answers, or by a press beside
// the dialog or Escape, which answer with the text as it was typed. Either way the position stays as it is, and what
// was typed for it goes with it: the comment asked next, for whichever position, starts empty.
void ChangeStopListAction::reject()
{
    if (!m_comment.isHeld() || m_result.isEnded())
        return;
    m_binding->setText(QString());
    finish();
}
