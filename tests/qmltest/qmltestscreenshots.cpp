#include "qmltestscreenshots.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

QmlTestScreenshots::QmlTestScreenshots(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
{
}

QString QmlTestScreenshots::directory() const
{
    return m_directory;
}

QString QmlTestScreenshots::save(QQuickItem *item, const QString &name) const
{
    if (!item || !item->window() || name.isEmpty())
        return {};
    const QImage window = item->window()->grabWindow();
    if (window.isNull())
        return {};
    const qreal ratio = window.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(item->boundingRect());
    const QRect area = QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect()
                           .intersected(window.rect());
    if (area.isEmpty())
        return {};
    if (!QDir().mkpath(m_directory))
        return {};
    const QString file = QDir(m_directory).filePath(name + QStringLiteral(".png"));
    return window.copy(area).save(file, "PNG") ? file : QString();
}

bool QmlTestScreenshots::render(QQuickItem *item) const
{
    return item && item->window() && !item->window()->grabWindow().isNull();
}
