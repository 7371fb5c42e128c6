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
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM `promo_image` WHERE is_order_screen = 1;"))
        .then([receiver = m_receiver](QSqlQuery query) {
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
