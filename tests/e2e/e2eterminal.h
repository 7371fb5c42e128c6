#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The program's own binary, run in a process of its own on an X server of its own (Xvfb) the size of
// the terminal's window, over a data folder the caller names. The road taps and types into it
// through the X server's test extension, as a touch screen and a keyboard would, reads what it
// logs, and saves its screen as the X server holds it.
class E2eTerminal : public QObject
{
    Q_OBJECT
    // Where screenshot() saves: the road's folder unless a test names its own.
    Q_PROPERTY(QString screenshotFolder MEMBER m_screenshotFolder)

public:
    explicit E2eTerminal(QObject *parent = nullptr);
    ~E2eTerminal() override;

    // Why the program cannot be run here (no Xvfb, no X libraries); empty when it can.
    Q_INVOKABLE QString unavailable() const;

    // Starts the X server and the program over the data and settings homes; false when either
    // did not come up.
    Q_INVOKABLE bool start(const QString &dataHome, const QString &configHome);

    // Lets events run until the program's output holds the text, or the time is up.
    Q_INVOKABLE bool waitForOutput(const QString &text, int timeoutMs);
    Q_INVOKABLE QString output() const;

    Q_INVOKABLE bool tap(double x, double y);
    // Lower-case Latin letters, digits and the full stop.
    Q_INVOKABLE bool typeText(const QString &text);
    // One key by its X key symbol's name ("BackSpace", "End"), pressed the number of times.
    Q_INVOKABLE bool pressKey(const QString &name, int times = 1);

    // The X server's screen as a PNG under the build's screenshot folder of the road; the path,
    // empty on a failure.
    Q_INVOKABLE QString screenshot(const QString &name) const;

    // Lets events run until the screen differs from the reference picture (a PNG of the window at
    // the same size) in at most that share of its pixels; the share last seen stays in difference.
    // Left out are the pointer's corner and the last steps of colour by which two renderers blend the
    // same glyph's edges.
    Q_INVOKABLE bool waitForScreen(const QString &referencePng, double tolerance, int timeoutMs);
    Q_INVOKABLE double difference() const { return m_difference; }
    // As waitForScreen, for one area of the screen and of the reference alike (the share is of the area's
    // pixels): the road waits for the control it is to tap to be drawn as the window drew it there.
    Q_INVOKABLE bool waitForArea(const QString &referencePng, int left, int top, int width, int height,
                                 double tolerance, int timeoutMs);

    // Lets events run until the screen has not changed over a few reads in a row (a page has come
    // to rest after its transition), or the time is up.
    Q_INVOKABLE bool waitForStillScreen(int timeoutMs);

    // Ends the program as the system does at shutdown (a termination signal) and waits for it;
    // true when it has ended.
    Q_INVOKABLE bool quit();
    // Starts the program again, once quit() has ended it, over the same homes on the same X server, as
    // the terminal is switched on again; what it logs goes on after what it logged before.
    Q_INVOKABLE bool restart();

private:
    void stop();
    void restPointer();
    QImage screen() const;

    QProcess m_server;
    QProcess m_program;
    QByteArray m_output;
    QString m_display;
    double m_difference = 1.0;
    QString m_screenshotFolder;
    std::unique_ptr<QTemporaryDir> m_frameBuffers;
    struct X11;
    std::unique_ptr<X11> m_x11;
};
