#include "qmltestscreenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLockFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

QmlTestScreenshots::QmlTestScreenshots(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
{
}

QString QmlTestScreenshots::heldFolder(const QString &parent, const QString &testName)
{
    // Every suite file of the run asks again, with an engine of its own.
    static QString folder;
    static std::unique_ptr<QLockFile> hold;
    if (!folder.isEmpty())
        return folder;
    QDir().mkpath(parent);
    hold = std::make_unique<QLockFile>(QDir(parent).filePath(testName + QStringLiteral(".lock")));
    // Held only while its process runs: a copy that ended without letting it go leaves it to the next.
    hold->setStaleLockTime(0);
    folder = hold->tryLock(0)
                 ? QDir(parent).filePath(testName)
                 : QDir(parent).filePath(QStringLiteral("%1-%2").arg(testName).arg(QCoreApplication::applicationPid()));
    return folder;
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
