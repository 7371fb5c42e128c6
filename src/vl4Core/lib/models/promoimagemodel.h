#pragma once

#include "models/loadreceiver.h"

#include <QFuture>
#include <QJsonObject>
#include <QObject>

#include <memory>

// The promotion images of the order screen, handed on as one JSON document {"promo_images": [...]}
// of every row flagged for the order screen, whatever its state, window or schedule.
class PromoImageModel : public QObject
{
    Q_OBJECT
public:
    explicit PromoImageModel(QObject* parent = nullptr);
    ~PromoImageModel() override;

public slots:
    // Fails with the query's exception when the images cannot be read.
    QFuture<void> update();

signals:
    void updated(QJsonObject images);

private:
    // The images are read on a pool thread, which may end after the model is gone (quit).
    const std::shared_ptr<LoadReceiver<PromoImageModel>> m_receiver =
        std::make_shared<LoadReceiver<PromoImageModel>>(this);
};
