#include "models/promoimagemodel.h"

#include "shared/sql/asyncsqlquery.h"

#include <QJsonArray>
#include <QSqlQuery>
#include <QSqlRecord>

PromoImageModel::PromoImageModel(QObject* parent) : QObject(parent) {}

PromoImageModel::~PromoImageModel()
{
    m_receiver->release();
}

QFuture<void> PromoImageModel::update()
{
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM `promo_image` WHERE is_order_screen = 1;"))
        .then([receiver = m_receiver](QSqlQuery query) {
            QJsonArray images;
            while (query.next()) {
                const QSqlRecord record = query.record();
                if (record.value(QStringLiteral("uuid")).toString().isEmpty())
                    continue;
                QJsonObject image;
                for (int i = 0; i < record.count(); ++i)
                    image.insert(record.fieldName(i), QJsonValue::fromVariant(record.value(i)));
                images.append(image);
            }
            const QJsonObject document{{QStringLiteral("promo_images"), images}};
            receiver->withModel([&](PromoImageModel* model) { emit model->updated(document); });
        });
}
