#include "e2eterminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibrary>
#include <QQmlEngine>
#include <QRect>
#include <QStandardPaths>
#include <QtEndian>

namespace {

// The terminal's window in device pixels: the X server's screen is exactly that, so the window
// sits at its origin and a point of the window is the same point of the screen.
constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 812;
// The server draws its pointer, rested in the screen's last pixel, into this square of the corner;
// the window's own picture has no pointer.
constexpr int kPointerSize = 16;
// The server's renderer and the window's blend the edges of glyphs with different rounding: the same
// text differs by one or two steps of a colour channel in a few dozen pixels, over a hundred on a
// loaded machine. A changed figure or colour differs by far more.
constexpr int kBlendingSteps = 4;

} // namespace

// The few calls of libX11 and of its test extension that the road needs, found at run time so
// that the test builds without the X development headers.
struct E2eTerminal::X11
{
    using Display = void;

    QLibrary x11{QStringLiteral("X11"), 6};
    QLibrary xtst{QStringLiteral("Xtst"), 6};
    Display *(*openDisplay)(const char *) = nullptr;
    int (*closeDisplay)(Display *) = nullptr;
    int (*sync)(Display *, int) = nullptr;
    unsigned char (*keysymToKeycode)(Display *, unsigned long) = nullptr;
    unsigned long (*stringToKeysym)(const char *) = nullptr;
    int (*fakeMotion)(Display *, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(Display *, unsigned, int, unsigned long) = nullptr;
    int (*fakeKey)(Display *, unsigned, int, unsigned long) = nullptr;
    Display *display = nullptr;

    bool load()
    {
        if (!x11.load() || !xtst.load())
            return false;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(x11.resolve("XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(x11.resolve("XCloseDisplay"));
        sync = reinterpret_cast<decltype(sync)>(x11.resolve("XSync"));
        keysymToKeycode = reinterpret_cast<decltype(keysymToKeycode)>(x11.resolve("XKeysymToKeycode"));
        stringToKeysym = reinterpret_cast<decltype(stringToKeysym)>(x11.resolve("XStringToKeysym"));
        fakeMotion = reinterpret_cast<decltype(fakeMotion)>(xtst.resolve("XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<decltype(fakeButton)>(xtst.resolve("XTestFakeButtonEvent"));
        fakeKey = reinterpret_cast<decltype(fakeKey)>(xtst.resolve("XTestFakeKeyEvent"));
        return openDisplay && closeDisplay && sync && keysymToKeycode && stringToKeysym && fakeMotion && fakeButton && fakeKey;
    }

    ~X11()
    {
        if (display)
            closeDisplay(display);
    }
};

E2eTerminal::E2eTerminal(QObject *parent)
    : QObject(parent)
    , m_screenshotFolder(QStringLiteral(VL4_BINARY_DIR "/screenshots/tst_e2e_road"))
{
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_program, &QProcess::readyRead, this, [this] { m_output += m_program.readAll(); });
}

E2eTerminal::~E2eTerminal()
{
    stop();
}

QString E2eTerminal::unavailable() const
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return QStringLiteral("no Xvfb");
    X11 x11;
    if (!x11.load())
        return QStringLiteral("no libX11 or libXtst");
    return QString();
}

bool E2eTerminal::start(const QString &dataHome, const QString &configHome)
{
    if (!unavailable().isEmpty())
        return false;
    m_frameBuffers = std::make_unique<QTemporaryDir>();
    // The server picks a free display and says which on its standard output; it listens on its
    // local socket only.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), QStringLiteral("-fbdir"),
                    m_frameBuffers->path()});
    QByteArray number;
    QDeadlineTimer deadline(30000);
    while (!number.contains('\n') && !deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime())))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n'))
        return false;
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    m_x11 = std::make_unique<X11>();
    if (!m_x11->load() || !(m_x11->display = m_x11->openDisplay(m_display.toLatin1().constData())))
        return false;
    restPointer();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    // The program draws on the render loop Qt picks on a terminal, not on the one the test runner
    // keeps its own windows on.
    environment.remove(QStringLiteral("QSG_RENDER_LOOP"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    m_program.setProcessEnvironment(environment);
    m_output.clear();
    m_program.start(QStringLiteral(VL4_PROGRAM), {});
    return m_program.waitForStarted(30000);
}

bool E2eTerminal::waitForOutput(const QString &text, int timeoutMs)
{
    const QByteArray wanted = text.toUtf8();
    QDeadlineTimer deadline(timeoutMs);
    while (!m_output.contains(wanted) && !deadline.hasExpired()) {
        if (m_program.state() == QProcess::NotRunning)
            return m_output.contains(wanted);
        m_program.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
    return m_output.contains(wanted);
}

QString E2eTerminal::output() const
{
    return QString::fromUtf8(m_output);
}

bool E2eTerminal::tap(double x, double y)
{
    if (!m_x11 || !m_x11->display)
        return false;
    m_x11->fakeMotion(m_x11->display, 0, qRound(x), qRound(y), 0);
    m_x11->fakeButton(m_x11->display, 1, 1, 0);
    m_x11->fakeButton(m_x11->display, 1, 0, 0);
    restPointer();
    return true;
}

void E2eTerminal::restPointer()
{
    // In the screen's last pixel the pointer that the server draws covers only the corner that the
    // comparison leaves out.
    m_x11->fakeMotion(m_x11->display, 0, kScreenWidth - 1, kScreenHeight - 1, 0);
    m_x11->sync(m_x11->display, 0);
}

bool E2eTerminal::typeText(const QString &text)
{
    if (!m_x11 || !m_x11->display)
        return false;
    for (const QChar c : text) {
        // Lower-case letters, digits and the full stop: their key symbols are their Latin-1 codes.
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || c == u'.'))
            return false;
        const unsigned keycode = m_x11->keysymToKeycode(m_x11->display, c.unicode());
        if (keycode == 0)
            return false;
        m_x11->fakeKey(m_x11->display, keycode, 1, 0);
        m_x11->fakeKey(m_x11->display, keycode, 0, 0);
    }
    m_x11->sync(m_x11->display, 0);
    return true;
}

bool E2eTerminal::pressKey(const QString &name, int times)
{
    if (!m_x11 || !m_x11->display)
        return false;
    const unsigned long keysym = m_x11->stringToKeysym(name.toLatin1().constData());
    const unsigned keycode = keysym ? m_x11->keysymToKeycode(m_x11->display, keysym) : 0;
    if (keycode == 0)
        return false;
    for (int i = 0; i < times; ++i) {
        m_x11->fakeKey(m_x11->display, keycode, 1, 0);
        m_x11->fakeKey(m_x11->display, keycode, 0, 0);
    }
    m_x11->sync(m_x11->display, 0);
    return true;
}

QImage E2eTerminal::screen() const
{
    if (!m_frameBuffers)
        return QImage();
    // The server keeps its screen as an X window dump: a big-endian header, the colour map, then
    // the pixels in the server's own order (32 bits a pixel for depth 24 here).
    QFile file(QDir(m_frameBuffers->path()).filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray dump = file.readAll();
    if (dump.size() < 100)
        return QImage();
    const auto field = [&dump](int index) { return qFromBigEndian<quint32>(dump.constData() + 4 * index); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                  bytesPerLine = field(12), colours = field(19);
    const qsizetype pixels = qsizetype(headerSize) + qsizetype(colours) * 12;
    if (bitsPerPixel != 32 || pixels + qsizetype(bytesPerLine) * height > dump.size())
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(dump.constData() + pixels), int(width), int(height),
                  int(bytesPerLine), QImage::Format_RGB32)
        .copy();
}

QString E2eTerminal::screenshot(const QString &name) const
{
    const QImage image = screen();
    QDir().mkpath(m_screenshotFolder);
    const QString path = QDir(m_screenshotFolder).filePath(name + QStringLiteral(".png"));
    return !image.isNull() && image.save(path) ? path : QString();
}

bool E2eTerminal::waitForScreen(const QString &referencePng, double tolerance, int timeoutMs)
{
    return waitForArea(referencePng, 0, 0, kScreenWidth, kScreenHeight, tolerance, timeoutMs);
}

bool E2eTerminal::waitForArea(const QString &referencePng, int left, int top, int width, int height, double tolerance,
                              int timeoutMs)
{
    const QImage reference = QImage(referencePng).convertToFormat(QImage::Format_RGB32);
    const QRect area = QRect(left, top, width, height).intersected(reference.rect());
    m_difference = 1.0;
    if (reference.isNull() || area.isEmpty())
        return false;
    QDeadlineTimer deadline(timeoutMs);
    do {
        const QImage shown = screen();
        if (shown.size() == reference.size()) {
            qsizetype differing = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (x >= shown.width() - kPointerSize && y >= shown.height() - kPointerSize)
                        continue;
                    differing += qAbs(qRed(a[x]) - qRed(b[x])) > kBlendingSteps
                                 || qAbs(qGreen(a[x]) - qGreen(b[x])) > kBlendingSteps
                                 || qAbs(qBlue(a[x]) - qBlue(b[x])) > kBlendingSteps;
                }
            }
            m_difference = double(differing) / (qsizetype(area.width()) * area.height());
            if (m_difference <= tolerance)
                return true;
        }
        m_program.waitForReadyRead(100);
        QCoreApplication::processEvents();
    } while (!deadline.hasExpired() && m_program.state() != QProcess::NotRunning);
    return false;
}

bool E2eTerminal::waitForStillScreen(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QImage last = screen();
    int still = 0;
    while (still < 4 && !deadline.hasExpired() && m_program.state() != QProcess::NotRunning) {
        m_program.waitForReadyRead(60);
        QCoreApplication::processEvents();
        const QImage now = screen();
        still = !now.isNull() && now == last ? still + 1 : 0;
        last = now;
    }
    return still >= 4;
}

bool E2eTerminal::quit()
{
    if (m_program.state() == QProcess::NotRunning)
        return false;
    m_program.terminate();
    const bool ended = m_program.waitForFinished(30000);
    m_output += m_program.readAll();
    return ended;
}

bool E2eTerminal::restart()
{
    if (!m_x11 || m_program.state() != QProcess::NotRunning)
        return false;
    m_program.start(QStringLiteral(VL4_PROGRAM), {});
    return m_program.waitForStarted(30000);
}

void E2eTerminal::stop()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(10000);
    }
    m_x11.reset();
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
    }
}

static void registerE2eTerminal()
{
    qmlRegisterSingletonType<E2eTerminal>("vl4E2E", 1, 0, "Terminal", [](QQmlEngine *engine, QJSEngine *) -> QObject * {
        return new E2eTerminal(engine);
    });
}
Q_COREAPP_STARTUP_FUNCTION(registerE2eTerminal)
