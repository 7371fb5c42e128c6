#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QObject>

// The promotion images of the order screen, handed on as one JSON document.
class PromoImageModel : public QObject
{
    Q_OBJECT
public:
    explicit PromoImageModel(QObject* parent = nullptr);

public slots:
    // Fails with the query's exception when the images cannot be read.
    QFuture<void> update();

signals:
    void updated(QJsonObject images);
};
