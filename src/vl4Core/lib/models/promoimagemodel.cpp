#include "models/promoimagemodel.h"

#include "models/entity/promoimage.h"
#include "shared/sql/asyncsqlquery.h"

#include <QJsonArray>
#include <QSqlQuery>

PromoImageModel::PromoImageModel(QObject* parent) : QObject(parent) {}

PromoImageModel::~PromoImageModel()
{
    m_receiver->release();
}

QFuture<void> PromoImageModel::update()
{
    // The images are read on the thread that ran the statement, not in a then() of their own on it: attached
    // here as the statement ended on the pool, that could be run twice.
    return AsyncSQLQuery::execThen(QStringLiteral("SELECT * FROM `promo_image` WHERE is_order_screen = 1;"),
                                   [receiver = m_receiver](QSqlQuery query) {
            QJsonArray images;
            while (query.next()) {
                PromoImage image;
                image.fromSqlQuery(query);
                if (image.isValid())
                    images.append(image.toJson());
            }
            const QJsonObject document{{QStringLiteral("promo_images"), images}};
            receiver->withModel([&](PromoImageModel* model) { emit model->updated(document); });
        });
}
