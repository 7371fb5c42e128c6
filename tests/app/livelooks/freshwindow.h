#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickItem;

// The window as a program start builds it, beside the one a suite drives: a QML engine of its own
// (its own Theme, DpiSettings and every other singleton, made anew) over the same application core,
// so that it reads the preferences the waiter saved and shows the same orders. Registered as the
// singleton FreshWindow of module vl4LiveLooks.
class FreshWindow : public QObject
{
    Q_OBJECT

public:
    explicit FreshWindow(QObject *parent = nullptr);
    ~FreshWindow() override;

    // Builds the window of `url` in a new engine and returns it; the window made before goes first.
    // Null (with the errors in the log) when it cannot be built.
    Q_INVOKABLE QObject *open(const QUrl &url);
    // The window and its engine go.
    Q_INVOKABLE void close();

    // The object a property of `holder` holds, read through its meta-object. The suite's engine must
    // not take the window's own script values (what its `var` properties hold, its functions): they
    // live in the window's engine and go with it.
    Q_INVOKABLE QObject *heldObject(QObject *holder, const QString &property) const;

    // Lets the event loop run until the item's window shows the same picture over three frames'
    // time (its animations ended); false when it is still moving after timeoutMs.
    Q_INVOKABLE bool waitForStill(QQuickItem *item, int timeoutMs = 5000) const;

    // Draws the whole window of the item anew, its overlay with its pop-ups included, and saves the
    // part the item covers as the PNG `file`; returns the file, or an empty string when nothing was
    // drawn or it cannot be written. The window's own frames repaint only what changed since the last
    // one: a window that went through many changes and one just built could then part on a pixel at
    // an item's fractional edge, where a waiter's window (drawn whole every frame) shows none.
    Q_INVOKABLE QString saveWhole(QQuickItem *item, const QString &file, int timeoutMs = 5000) const;

    // The two screenshots pixel by pixel: {"width", "height", "differing": pixels of either whose
    // colour the other has neither there nor on a pixel beside it, nor between the colours it has
    // there (red, green and blue each within a step of text blending): a text drawn a fraction of a
    // pixel apart matches, "x", "y", "right", "bottom": where they lie, "sizes": whether the two
    // are of one size}. Where they differ, `marked` gets the first with the differing pixels painted
    // magenta.
    Q_INVOKABLE QVariantMap difference(const QString &shownPng, const QString &referencePng,
                                       const QString &marked) const;

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QObject> m_window;
};
