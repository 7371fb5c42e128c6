// A waiter's day as memory sees it: the program's own window over its own core on the demonstration
// point, driven through its pages by taps, cycle after cycle: a new order from the order list, its
// table accepted, the menu page, a category of the menu, and back to the order list. After each
// cycle, back at the order list, the process's anonymous memory is read. Once over the
// demonstration's menu and once with 50,000 positions beside it (each with its nomenclature and a
// recipe, in 20 categories), each in a process of its own, so that neither run inherits the other's
// heap. Prints the figures at a few cycles and the goals' lines.
#include "appdatahome.h"
#include "qmlappcore.h"
#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "startup/firstscreen.h"

#include "benchappcore.h"
#include "benchfigures.h"
#include "benchpointdb.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kCycles = 200;
constexpr int kLargeMenu = 50000;
constexpr int kLargeCategories = 20;

// The process's anonymous memory in megabytes, as the kernel counts it: the heap the allocator
// holds, freed or not, and every other private page written.
double anonymousMb()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Every visible item of the window, its popups included, that `matches` takes.
QQuickItem *findShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findShown(child, matches))
            return found;
    }
    return nullptr;
}

QQuickItem *byName(QQuickItem *root, const QString &name)
{
    return findShown(root, [&name](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *byText(QQuickItem *root, const QString &text)
{
    return findShown(root, [&text](QQuickItem *item) {
        return item->width() > 0 && item->property("text").toString() == text;
    });
}

// A tile of the menu grid or of its categories: an item that shows a name (the bill's lines, which
// have names too, are on a screen of the page that is not shown).
QQuickItem *tileNamed(QQuickItem *root, const std::function<bool(const QString &)> &name)
{
    return findShown(root, [&name](QQuickItem *item) {
        return item->width() > 0 && name(item->property("name").toString());
    });
}

void settle(int turns = 20)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Taps the item where it is drawn, once it kept its place for a few turns (a dialog may still be
// moving in).
bool tap(QQuickWindow &window, QQuickItem *item)
{
    if (!item)
        return false;
    QPointF last = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (int still = 0, turns = 0; still < 3 && turns < 200; ++turns) {
        settle(2);
        const QPointF now = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        still = now == last ? still + 1 : 0;
        last = now;
    }
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, last.toPoint());
    return true;
}

class Day
{
public:
    Day(QQuickWindow &window, QObject *root) : m_window(window), m_root(root) {}

    QString page() const
    {
        QVariant kind;
        QMetaObject::invokeMethod(m_root, "kindOf", Q_RETURN_ARG(QVariant, kind),
                                  Q_ARG(QVariant, m_root->property("activePage")));
        return kind.toString();
    }

    bool waitForPage(const QString &kind)
    {
        QQuickItem *content = m_window.contentItem();
        const bool shown = benchWaitUntil([&] {
            QQuickItem *stack = byName(content, QStringLiteral("main.stack"));
            return page() == kind && stack && !stack->property("busy").toBool();
        });
        if (!shown)
            std::fprintf(stderr, "waiting for the page %s, on %s\n", qPrintable(kind), qPrintable(page()));
        return shown;
    }

    // Waits for a shown item that `find` answers and taps it; false, printed, when none comes.
    bool tapWhenShown(const char *what, const std::function<QQuickItem *()> &find)
    {
        QQuickItem *item = nullptr;
        if (!benchWaitUntil([&] { return (item = find()) != nullptr; }) || !tap(m_window, item)) {
            std::fprintf(stderr, "%s is not shown on the page %s\n", what, qPrintable(page()));
            return false;
        }
        return true;
    }

    bool waitUntilShown(const char *what, const std::function<bool()> &shown)
    {
        if (benchWaitUntil(shown))
            return true;
        std::fprintf(stderr, "%s is not shown on the page %s\n", what, qPrintable(page()));
        findShown(m_window.contentItem(), [](QQuickItem *item) {
            if (!item->property("name").toString().isEmpty() || !item->property("text").toString().isEmpty())
                std::fprintf(stderr, "  %s name=%s text=%s w=%g\n", item->metaObject()->className(), qPrintable(item->property("name").toString()), qPrintable(item->property("text").toString()), item->width());
            return false;
        });
        return false;
    }

    // New order, its table, the menu page, the category, back to the order list.
    bool cycle(const QString &category, const std::function<bool(const QString &)> &dish)
    {
        QQuickItem *content = m_window.contentItem();
        return tapWhenShown("the new order button",
                            [&] { return byName(content, QStringLiteral("orderpage.create_button")); })
            && tapWhenShown("the table's acceptance",
                            [&] { return byText(content, QStringLiteral("Продолжить")); })
            && waitForPage(QStringLiteral("menu"))
            && tapWhenShown("the category", [&] { return tileNamed(content, [&](const QString &name) { return name == category; }); })
            && waitUntilShown("a dish of the category", [&] { return tileNamed(content, dish) != nullptr; })
            && tapWhenShown("the back button",
                            [&] {
                                QQuickItem *header = byName(content, QStringLiteral("menupage.header"));
                                return header ? byName(header, QStringLiteral("header.back_button")) : nullptr;
                            })
            && waitForPage(QStringLiteral("orders"));
    }

private:
    QQuickWindow &m_window;
    QObject *m_root;
};

// 50,000 positions beside the demonstration's three, each with its own nomenclature and one live
// recipe, in 20 categories of 2,500 named "Категория 1" to "Категория 20".
bool addLargeMenu(QSqlDatabase database)
{
    const QString numbers = BenchPointDb::numbers(kLargeMenu);
    const QStringList statements{
        BenchPointDb::numbers(kLargeCategories)
            + QStringLiteral("INSERT INTO menu_category (id, uuid, name, sort_position, created_at, updated_at)"
                             " SELECT 100 + i, 'bench-cat-' || i, 'Категория ' || i, 1 + i, 0, 0 FROM n"),
        numbers
            + QStringLiteral("INSERT INTO nomenclature (id, uuid, name, type, sale_specification, measurement,"
                             " created_at, updated_at) SELECT 1000 + i, 'bench-nom-' || i, 'Позиция ' || i, 'dish',"
                             " 'simple', 'шт', 0, 0 FROM n"),
        numbers
            + QStringLiteral("INSERT INTO recipe (id, uuid, nomenclature_id, is_default, name, price, quantity, is_active,"
                             " created_at, updated_at) SELECT 1000 + i, 'bench-rec-' || i, 1000 + i, 1, 'Порция', 0, 1,"
                             " 1, 0, 0 FROM n"),
        numbers
            + QStringLiteral("INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, is_free_price,"
                             " sort_position, nomenclature_id, description, compound, measurement, created_at,"
                             " updated_at) SELECT 1000 + i, 'bench-menu-' || i, 101 + i % %1, 'Позиция ' || i, 100 * i,"
                             " 0, 1, 0, 10 + i, 1000 + i, 'Описание позиции ' || i, 'Состав позиции ' || i, 'шт', 0, 0"
                             " FROM n")
                  .arg(kLargeCategories),
    };
    for (const QString &sql : statements) {
        QSqlQuery query(database);
        if (!query.exec(sql)) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(sql.left(200)), qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

// One day of `cycles` in this process: prints "FIGURE|<cycle>|<anonymous MB>" before the first cycle and after
// the cycles the goals read.
int runDay(int argc, char **argv, const QString &dataHome, bool largeMenu, int cycles)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TestSupport::useDataHome(dataHome);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const FirstScreen firstScreen(&engine);
    auto core = std::make_unique<QmlAppCore>(&app);
    QmlAppCore::setInstance(core.get());
    if (core->startFailed())
        return 1;
    engine.load(FirstScreen::windowUrl());
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    window->requestActivate();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;

    if (!benchDispatched(*core, QStringLiteral("auth_qr"), {{"host_ip", "demodata"}}))
        return 1;
    if (largeMenu && !addLargeMenu(core->database()->database()))
        return 1;
    if (!benchDispatched(*core, QStringLiteral("init_user_flow"), {{"code", "3582"}}))
        return 1;
    core->appEnv()->updateAllModels();
    // Signed in through the core rather than the sign-in pages: the window moves on to the order
    // list as the PIN page moves it.
    QObject *root = engine.rootObjects().first();
    QVariant shown;
    QMetaObject::invokeMethod(root, "replacePage", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, QStringLiteral("orders")), Q_ARG(QVariant, QVariant()));
    Day day(*window, root);
    if (!day.waitForPage(QStringLiteral("orders")))
        return 1;

    const QString category = largeMenu ? QStringLiteral("Категория 1") : QStringLiteral("Основное меню");
    const std::function<bool(const QString &)> dish = largeMenu
        ? std::function<bool(const QString &)>([](const QString &name) { return name.startsWith(QStringLiteral("Позиция ")); })
        : std::function<bool(const QString &)>([](const QString &name) { return name == QStringLiteral("Бургер"); });

    const auto report = [](int cycle) {
        settle(40);
        // Beside it, for a look at where it goes: what the heap's blocks in use hold, the large ones
        // the allocator maps on their own included; the rest is freed heap kept or not heap at all.
        const struct mallinfo2 heap = mallinfo2();
        std::printf("FIGURE|%d|%.1f|%.1f\n", cycle, anonymousMb(), (heap.uordblks + heap.hblkhd) / 1048576.0);
        std::fflush(stdout);
    };
    report(0);
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!day.cycle(category, dish)) {
            std::fprintf(stderr, "cycle %d did not come through\n", cycle);
            return 1;
        }
        if (cycle == 1 || cycle == 10 || cycle % 50 == 0)
            report(cycle);
    }
    // The window goes before the core that its pages read.
    delete window;
    return 0;
}

// The figures of one day in a child process by cycle, anonymous and heap in use in megabytes; empty
// on a failure, which is printed.
struct Figure
{
    double anonymous = 0;
    double heapInUse = 0;
};

std::map<int, Figure> measureDay(const QString &self, const QString &mode)
{
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {mode, home.path()});
    std::map<int, Figure> figures;
    if (!child.waitForFinished(3600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the day did not come through\n", qPrintable(mode));
        return {};
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('|');
        if (parts.size() >= 3 && parts.first() == "FIGURE")
            figures[parts.at(1).toInt()] = {parts.at(2).toDouble(), parts.value(3).toDouble()};
    }
    return figures;
}

void print(const char *what, const std::map<int, Figure> &figures)
{
    std::printf("%s, MB at the order list, anonymous (heap in use):", what);
    for (const auto &[cycle, mb] : figures)
        std::printf(" %s %.1f (%.1f)", cycle == 0 ? "before" : qPrintable(QStringLiteral("after %1").arg(cycle)),
                    mb.anonymous, mb.heapInUse);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // A day alone, as measureDay starts it; a number of cycles after the folder shortens it for a
    // look under a heap profiler.
    if ((argc == 3 || argc == 4) && (qstrcmp(argv[1], "--demo") == 0 || qstrcmp(argv[1], "--large") == 0))
        return runDay(argc, argv, QString::fromLocal8Bit(argv[2]), qstrcmp(argv[1], "--large") == 0,
                      argc == 4 ? QByteArray(argv[3]).toInt() : kCycles);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const std::map<int, Figure> demo = measureDay(self, QStringLiteral("--demo"));
    const std::map<int, Figure> large = measureDay(self, QStringLiteral("--large"));
    if (!demo.count(0) || !demo.count(kCycles) || !large.count(100) || !large.count(kCycles))
        return 1;
    print("demonstration menu", demo);
    print("50,000 positions", large);
    printRatio(QStringLiteral("waiter's day, demonstration menu: after 200 cycles / before"),
               demo.at(kCycles).anonymous / demo.at(0).anonymous, QStringLiteral("<= 1.3"));
    printRatio(QStringLiteral("waiter's day, 50,000 positions: MB after 200 cycles"), large.at(kCycles).anonymous,
               QStringLiteral("<= 150"));
    printRatio(QStringLiteral("waiter's day, 50,000 positions: MB grown from cycle 100 to 200"),
               large.at(kCycles).anonymous - large.at(100).anonymous, QStringLiteral("<= 4.99"));
    return 0;
}
