#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class MenuPage;

// Sets the comment of one item, or of every item of a stack of like items; an empty comment clears it.
class CommentReceiptItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    CommentReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                               const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    MenuPage *m_menuPage;
    QJsonArray m_uuids;
    QString m_comment;
};
