// The guests screen as the waiter meets it: the program's own core on the demonstration point, its
// guest page (header, search field, guest cards, buttons and dialogs) over the point's guests, with
// 5,000 and then 10,000 guests. Each screen is created and drawn (first frame), moved to its last
// guest, given a surname typed letter by letter (each letter drawn before the next; the page takes
// the letters as key presses into its own search field) and a reload of the guests. Beside it, in
// the same run and over the same filter model, the list of guest cards alone and a list of bare
// rectangles, so that the ratios do not depend on the machine.
// Run: QT_QPA_PLATFORM=offscreen build/bench/guestlist/bench_guestlist
#include "benchappcore.h"
#include "benchguests.h"
#include "benchview.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kRounds = 5;

const char *const kPage = R"(
import QtQuick
import vl4App
ClientPage {
    width: 375; height: 812
})";

const char *const kGuests = R"(
import QtQuick
import vl4App
ListView {
    property var rows
    readonly property var visibleFields: ({ lastname: true, firstname: true, patronymic: true,
                                            phone_number: true, comment: true })
    x: 16; y: 120; width: 343; height: 692
    clip: true
    spacing: 8
    model: rows
    delegate: ClientDelegate {
        width: ListView.view.width
        fieldVisibility: ListView.view.visibleFields
        cardFields: ["phone_number", "email", "card_number"]
    }
})";

const char *const kBare = R"(
import QtQuick
ListView {
    property var rows
    x: 16; y: 120; width: 343; height: 692
    clip: true
    spacing: 8
    model: rows
    delegate: Rectangle {
        required property var lastNameRole
        required property var firstNameRole
        required property var phoneNumberRole
        width: ListView.view.width; height: 72; radius: 12
        color: "#252525"
        Text { x: 16; y: 12; color: "#FFFFFF"; text: lastNameRole + " " + firstNameRole }
        Text { x: 16; y: 40; color: "#FFFFFF"; text: phoneNumberRole }
    }
})";

struct Screen
{
    const char *name;
    const char *source;
    bool isPage;
};

const Screen kScreens[] = {
    {"bare rectangles", kBare, false},
    {"guest cards (list alone)", kGuests, false},
    {"guest page", kPage, true},
};

enum Move { FirstFrameMove, ToEndMove, TypingMove, ReloadMove, Moves };

const char *const kMoveNames[Moves] = {"first frame", "to the end", "typing", "reload"};

bool reload(ClientViewModel &guests)
{
    QFuture<void> done = guests.update();
    return benchWaitUntil([&done] { return done.isFinished(); }, 600000);
}

class Bench
{
public:
    Bench(QmlAppCore &core, QQmlEngine &engine, QQuickWindow &window)
        : m_engine(engine), m_window(window), m_filter(*core.clientPage()->filterClientModel()),
          m_guests(*core.clientPage()->clientViewModel())
    {
    }

    // Measures every screen with the guests the model holds now, of which `found` answer the term.
    // A first pass is not shown: after new guests the first reads of each reading connection and
    // the first drawings of the new rows are slower than any later one.
    bool run(int found)
    {
        double times[std::size(kScreens)][Moves];
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t screen = 0; screen < std::size(kScreens); ++screen)
                if (!measure(kScreens[screen], found, times[screen]))
                    return false;
        }

        std::printf("%d guests, %d found by \"%s\"\n", m_guests.rowCount(), found, qPrintable(m_term));
        std::printf("  %-26s", "ms, best of rounds");
        for (const char *name : kMoveNames)
            std::printf("%12s", name);
        std::printf("\n");
        for (std::size_t screen = 0; screen < std::size(kScreens); ++screen) {
            std::printf("  %-26s", kScreens[screen].name);
            for (double time : times[screen])
                std::printf("%12.1f", time);
            std::printf("\n");
        }
        for (std::size_t screen = 1; screen < std::size(kScreens); ++screen) {
            std::printf("  ratio %-20s", kScreens[screen].isPage ? "page / bare" : "cards / bare");
            for (int move = 0; move < Moves; ++move)
                std::printf("%12.2f", times[screen][move] / times[0][move]);
            std::printf("\n");
        }
        std::fflush(stdout);
        return true;
    }

private:
    QQuickItem *listOf(const Screen &screen, QQuickItem *root) const
    {
        return screen.isPage ? root->findChild<QQuickItem *>(QStringLiteral("clientpage.clients_view")) : root;
    }

    // The screen shows every guest, its list as long as the model.
    bool showsAll(const Screen &screen, QQuickItem *root) const
    {
        QQuickItem *list = listOf(screen, root);
        if (!list || list->property("count").toInt() != m_guests.rowCount()) {
            std::fprintf(stderr, "%s: the list does not show all %d guests\n", screen.name, m_guests.rowCount());
            return false;
        }
        return true;
    }

    // The page's own search field, focused for the keys, empty as a new page has it.
    QQuickItem *searchField(QQuickItem *page) const
    {
        auto *input = page->findChild<QQuickItem *>(QStringLiteral("menupage.search_input"));
        auto *field = input ? input->property("textField").value<QQuickItem *>() : nullptr;
        if (!field || !field->property("text").toString().isEmpty())
            return nullptr;
        field->forceActiveFocus();
        return field->hasActiveFocus() ? field : nullptr;
    }

    bool measure(const Screen &screen, int found, double *times)
    {
        const QUrl url(QStringLiteral("qrc:/bench/guests.qml"));
        const QVariantMap rows{{QStringLiteral("rows"), QVariant::fromValue(static_cast<QObject *>(&m_filter))}};
        const QVariantMap properties = screen.isPage ? QVariantMap() : rows;
        ViewTimes scroll;
        ViewTimes typing;
        ViewTimes reloading;
        const auto clearTerm = [this] { m_filter.filterByTerm(QString()); };

        clearTerm();
        const ToEnd scrollToEnd = [&](QQuickItem *root) -> std::function<void()> {
            if (!showsAll(screen, root))
                return {};
            QQuickItem *list = listOf(screen, root);
            return [list] { QMetaObject::invokeMethod(list, "positionViewAtEnd"); };
        };
        if (!measureView(m_engine, m_window, screen.source, url, properties, kRounds, scrollToEnd, scroll))
            return false;

        // The lists are created over the term typed in the round before: it is cleared and drawn before
        // the typing, untimed (the page clears it itself when created).
        bool typed = true;
        const ToEnd typeTerm = [&](QQuickItem *root) -> std::function<void()> {
            if (!screen.isPage) {
                m_filter.filterByTerm(QString());
                m_window.grabWindow();
            }
            if (!showsAll(screen, root))
                return {};
            QQuickItem *list = listOf(screen, root);
            QQuickItem *field = screen.isPage ? searchField(root) : nullptr;
            if (screen.isPage && !field) {
                std::fprintf(stderr, "the page has no empty search field to type into\n");
                return {};
            }
            // Each letter but the last is drawn here, the last by the caller; the check after the last
            // letter reads two counts and a text, which takes no measurable time.
            return [&, list, field] {
                for (qsizetype length = 1; length <= m_term.size(); ++length) {
                    if (field)
                        QTest::sendKeyEvent(QTest::Click, &m_window, Qt::Key_unknown, m_term.at(length - 1),
                                            Qt::NoModifier);
                    else
                        m_filter.filterByTerm(m_term.left(length));
                    if (length < m_term.size())
                        m_window.grabWindow();
                }
                const int shown = list->property("count").toInt();
                if (m_filter.rowCount() != found || shown != found
                    || (field && field->property("text").toString() != m_term)) {
                    std::fprintf(stderr, "%s: %d found, %d shown, expected %d\n", screen.name, m_filter.rowCount(),
                                 shown, found);
                    typed = false;
                }
            };
        };
        if (!measureView(m_engine, m_window, screen.source, url, properties, kRounds, typeTerm, typing))
            return false;
        clearTerm();
        if (!typed)
            return false;

        bool reloaded = true;
        const ToEnd reloadGuests = [&](QQuickItem *root) -> std::function<void()> {
            if (!showsAll(screen, root))
                return {};
            return [this, &reloaded] { reloaded = reload(m_guests) && reloaded; };
        };
        if (!measureView(m_engine, m_window, screen.source, url, properties, kRounds, reloadGuests, reloading)
            || !reloaded)
            return false;

        times[FirstFrameMove] = std::min({scroll.firstFrame, reloading.firstFrame});
        times[ToEndMove] = scroll.toEnd;
        times[TypingMove] = typing.toEnd;
        times[ReloadMove] = reloading.toEnd;
        return true;
    }

    QQmlEngine &m_engine;
    QQuickWindow &m_window;
    FilterClientModel &m_filter;
    ClientViewModel &m_guests;
    const QString m_term = QStringLiteral("петрова");
};

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QTemporaryDir home;
    std::unique_ptr<QmlAppCore> core = benchDemoCore(&app, home);
    if (!core)
        return 1;

    // The page is shown: its guests load and follow the database.
    ClientPage &page = *core->clientPage();
    page.enabled();
    ClientViewModel &guests = *page.clientViewModel();
    FilterClientModel &filter = *page.filterClientModel();
    if (!reload(guests))
        return 1;
    // The demonstration point's own guests, and those of them the term finds.
    const int pointGuests = guests.rowCount();
    filter.filterByTerm(QStringLiteral("петрова"));
    const int pointFound = filter.rowCount();
    filter.filterByTerm(QString());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(375, 812);
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    Bench bench(*core, engine, window);
    const QSqlDatabase db = core->database()->database();
    if (!addBenchGuests(db, 1, 5000) || !reload(guests) || guests.rowCount() != pointGuests + 5000) {
        std::fprintf(stderr, "guests %d, expected %d\n", guests.rowCount(), pointGuests + 5000);
        return 1;
    }
    if (!bench.run(pointFound + 500))
        return 1;
    if (!addBenchGuests(db, 5001, 10000) || !reload(guests) || guests.rowCount() != pointGuests + 10000) {
        std::fprintf(stderr, "guests %d, expected %d\n", guests.rowCount(), pointGuests + 10000);
        return 1;
    }
    if (!bench.run(pointFound + 1000))
        return 1;
    engine.clearComponentCache();
    return 0;
}
