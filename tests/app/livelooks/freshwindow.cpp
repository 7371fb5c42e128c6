#include "freshwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml>

namespace {

// Two renderings of one glyph edge may round their blending a step apart.
constexpr int kBlendingSteps = 2;

bool sameColour(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= kBlendingSteps && qAbs(qGreen(a) - qGreen(b)) <= kBlendingSteps
           && qAbs(qBlue(a) - qBlue(b)) <= kBlendingSteps;
}

// A text laid out a fraction of a pixel apart blends its glyphs' edges into other pixels: the pixel
// of `image` at (x, y) matches when `other` has its colour there or on a pixel beside it, or a colour
// between those of the pixels there (each of red, green and blue within their range, give or take).
bool matchesNear(const QImage &image, int x, int y, const QImage &other)
{
    const QRgb colour = image.pixel(x, y);
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int ox = x + dx, oy = y + dy;
            if (ox < 0 || oy < 0 || ox >= other.width() || oy >= other.height())
                continue;
            const QRgb near = other.pixel(ox, oy);
            if (sameColour(colour, near))
                return true;
            const int channels[3] = {qRed(near), qGreen(near), qBlue(near)};
            for (int c = 0; c < 3; ++c) {
                low[c] = qMin(low[c], channels[c]);
                high[c] = qMax(high[c], channels[c]);
            }
        }
    }
    // Across a glyph's edge the blending may take an eighth of the edge's contrast more either way;
    // on a plain surface (a box missing or in another colour) only the rounding step.
    const int own[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    for (int c = 0; c < 3; ++c) {
        const int margin = kBlendingSteps + (high[c] - low[c]) / 8;
        if (own[c] < low[c] - margin || own[c] > high[c] + margin)
            return false;
    }
    return true;
}

void registerFreshWindow()
{
    qmlRegisterSingletonType<FreshWindow>("vl4LiveLooks", 1, 0, "FreshWindow",
                                          [](QQmlEngine *, QJSEngine *) { return new FreshWindow; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFreshWindow)

FreshWindow::FreshWindow(QObject *parent) : QObject(parent) {}

FreshWindow::~FreshWindow()
{
    close();
}

QObject *FreshWindow::open(const QUrl &url)
{
    close();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get(), url);
    QObject *window = component.create();
    if (!window) {
        qWarning().noquote() << component.errorString();
        close();
        return nullptr;
    }
    // The suite's engine only looks at the window; this one keeps it.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Loaders that build asynchronously go on with the window's frames, as at a program start.
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(window))
        m_engine->setIncubationController(quickWindow->incubationController());
    m_window = window;
    return window;
}

void FreshWindow::close()
{
    delete m_window.data();
    m_window.clear();
    if (m_engine) {
        // What the window left for later (deferred deletes of its popups) goes before its engine.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_engine.reset();
    }
}

QObject *FreshWindow::heldObject(QObject *holder, const QString &property) const
{
    return holder ? holder->property(property.toUtf8().constData()).value<QObject *>() : nullptr;
}

bool FreshWindow::waitForStill(QQuickItem *item, int timeoutMs) const
{
    if (!item || !item->window())
        return false;
    constexpr int kFrameMs = 16;
    QDeadlineTimer deadline(timeoutMs);
    QImage last = item->window()->grabWindow();
    int still = 0;
    while (still < 3 && !deadline.hasExpired()) {
        QTest::qWait(kFrameMs);
        const QImage now = item->window()->grabWindow();
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return still >= 3;
}

QString FreshWindow::saveWhole(QQuickItem *item, const QString &file, int timeoutMs) const
{
    if (!item || !item->window() || file.isEmpty())
        return {};
    // The window's root holds its content and, above it, the overlay where the pop-ups lie.
    QQuickItem *root = item->window()->contentItem();
    const QSharedPointer<QQuickItemGrabResult> grab = root->grabToImage();
    if (!grab)
        return {};
    QEventLoop loop;
    bool ready = false;
    connect(grab.data(), &QQuickItemGrabResult::ready, &loop, [&] {
        ready = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!ready)
        loop.exec();
    const QImage whole = grab->image();
    if (!ready || whole.isNull())
        return {};
    const QRect area = root->mapRectFromItem(item, item->boundingRect()).toAlignedRect().intersected(whole.rect());
    if (area.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return {};
    return whole.copy(area).save(file, "PNG") ? file : QString();
}

QVariantMap FreshWindow::difference(const QString &shownPng, const QString &referencePng, const QString &marked) const
{
    const QImage shown = QImage(shownPng).convertToFormat(QImage::Format_RGB32);
    const QImage reference = QImage(referencePng).convertToFormat(QImage::Format_RGB32);
    QVariantMap result{{QStringLiteral("width"), shown.width()}, {QStringLiteral("height"), shown.height()},
                       {QStringLiteral("sizes"), shown.size() == reference.size() && !shown.isNull()}};
    if (shown.isNull() || shown.size() != reference.size()) {
        result.insert(QStringLiteral("differing"), qMax<qsizetype>(1, qsizetype(shown.width()) * shown.height()));
        return result;
    }
    QImage painted = shown;
    qsizetype differing = 0;
    int left = shown.width(), top = shown.height(), right = -1, bottom = -1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (matchesNear(shown, x, y, reference) && matchesNear(reference, x, y, shown))
                continue;
            ++differing;
            left = qMin(left, x);
            top = qMin(top, y);
            right = qMax(right, x);
            bottom = qMax(bottom, y);
            painted.setPixel(x, y, qRgb(255, 0, 255));
        }
    }
    result.insert(QStringLiteral("differing"), differing);
    // A mark left by an earlier run would show a difference that is gone.
    QFile::remove(marked);
    if (differing > 0) {
        result.insert(QStringLiteral("x"), left);
        result.insert(QStringLiteral("y"), top);
        result.insert(QStringLiteral("right"), right);
        result.insert(QStringLiteral("bottom"), bottom);
        if (!marked.isEmpty())
            painted.save(marked, "PNG");
    }
    return result;
}
