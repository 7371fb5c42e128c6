#pragma once

#include <QObject>
#include <QString>

class QQuickItem;

// Saves what an item shows on screen as a PNG for review:
// <build>/screenshots/<test executable>/<name>.png.
class QmlTestScreenshots : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString directory READ directory CONSTANT)

public:
    explicit QmlTestScreenshots(const QString &directory, QObject *parent = nullptr);

    // The folder <parent>/<testName>, held by this process while it runs. A test that compares a screen
    // with one it saved earlier reads that one back from its folder, and a second copy of the same test
    // running at once from the same build would write over it: a copy that finds the folder held by
    // another gets <testName>-<its process id> instead.
    static QString heldFolder(const QString &parent, const QString &testName);

    QString directory() const;

    // Returns the file written, or an empty string when the item shows nothing or the file
    // cannot be written. Call it after the window has been rendered (TestCase.waitForRendering).
    Q_INVOKABLE QString save(QQuickItem *item, const QString &name) const;

    // Draws the item's window once, at once: every layout and positioner waiting for its turn is
    // done when it returns, without waiting for the window's next frame. False without a window.
    Q_INVOKABLE bool render(QQuickItem *item) const;

private:
    QString m_directory;
};
