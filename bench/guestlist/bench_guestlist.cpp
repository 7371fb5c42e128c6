// The guest list as the waiter searches it: guest cards over the point's guests narrowed by the
// search text, read from a point database by the real guest model. With 5,000 guests, a search
// term typed letter by letter, each letter drawn before the next; with 10,000, a reload of the
// guests and one letter typed. Each beside a list of bare rectangles over the same filter model,
// in the same run, so that the ratio does not depend on the machine.
#include "pages/client/models/clientviewmodel.h"
#include "pages/client/models/filterclientmodel.h"
#include "services/env/appenv.h"

#include "benchpointdb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(vl4AppPlugin)
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

namespace {

constexpr int kRounds = 3;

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

// Shows one list over the filter model for the duration of `work`, which is timed after the
// first frame; the best of the rounds. Negative on an error.
double timeOver(QQmlEngine &engine, QQuickWindow &window, QObject *rows, const char *source,
                const std::function<void()> &prepare, const std::function<void()> &work)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/guests.qml")));
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            {{QStringLiteral("rows"), QVariant::fromValue(rows)}}));
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return -1;
        }
        item->setParentItem(window.contentItem());
        window.grabWindow();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        item->setParentItem(nullptr);
    }
    return best;
}

bool compare(const char *what, QQmlEngine &engine, QQuickWindow &window, QObject *rows,
             const std::function<void()> &prepare, const std::function<void()> &work)
{
    // Warm up both, so that type loading and compilation are not counted.
    if (timeOver(engine, window, rows, kBare, prepare, work) < 0
        || timeOver(engine, window, rows, kGuests, prepare, work) < 0)
        return false;
    const double bare = timeOver(engine, window, rows, kBare, prepare, work);
    const double guests = timeOver(engine, window, rows, kGuests, prepare, work);
    if (bare < 0 || guests < 0)
        return false;
    std::printf("%-40s guest list %8.1f ms   bare %7.1f ms   ratio %6.2f\n", what, guests, bare, guests / bare);
    std::fflush(stdout);
    return true;
}

// Adds guests first..last; every tenth is a Петрова, the rest Иванов with numbered first names.
QString insertGuests(int first, int last)
{
    return BenchPointDb::numbers(last)
           + QStringLiteral(" INSERT INTO client (id, uuid, is_active, firstname, lastname, patronymic, phone_number, "
                            "is_male, comment, bonus_balance, date_birth, email, card_number, discount_id, created_at, "
                            "updated_at) SELECT i, 'guest-' || i, 1, 'Гость ' || i, "
                            "CASE WHEN i % 10 = 0 THEN 'Петрова' ELSE 'Иванов' END, 'Сергеевич', "
                            "'7912' || substr('0000000' || i, -7, 7), i % 2, '', 0, '1990-05-01', "
                            "'guest' || i || '@example.org', substr('000000' || i, -6, 6), 0, 1700000000 + i, "
                            "1700000000 + i FROM n WHERE i >= %1")
                 .arg(first);
}

bool reload(ClientViewModel &model)
{
    QFuture<void> done = model.update();
    return QTest::qWaitFor([&done] { return done.isFinished(); }, 600000);
}

} // namespace

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    BenchPointDb db;
    if (!db.run(insertGuests(1, 5000)))
        return 1;

    AppEnv env;
    ClientViewModel guests(&env);
    guests.setActive(true);
    if (!reload(guests) || guests.rowCount() != 5000) {
        std::fprintf(stderr, "guests %d, expected 5000\n", guests.rowCount());
        return 1;
    }
    FilterClientModel filter;
    filter.setSourceModel(&guests);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(375, 812);
    window.show();

    const QString term = QStringLiteral("петрова");
    const auto clearSearch = [&filter] { filter.filterByTerm(QString()); };
    const auto typeTerm = [&] {
        for (qsizetype length = 1; length <= term.size(); ++length) {
            filter.filterByTerm(term.left(length));
            window.grabWindow();
        }
    };
    if (!compare("5000 guests, typing a surname", engine, window, &filter, clearSearch, typeTerm))
        return 1;
    if (filter.rowCount() != 500) {
        std::fprintf(stderr, "found %d, expected 500\n", filter.rowCount());
        return 1;
    }

    if (!db.run(insertGuests(5001, 10000)) || !reload(guests) || guests.rowCount() != 10000) {
        std::fprintf(stderr, "guests %d, expected 10000\n", guests.rowCount());
        return 1;
    }
    // A reload reads every guest again; the rows are replaced by key.
    bool reloaded = true;
    const auto reloadGuests = [&] {
        reloaded = reload(guests) && reloaded;
        window.grabWindow();
    };
    if (!compare("10000 guests, reload", engine, window, &filter, clearSearch, reloadGuests) || !reloaded)
        return 1;
    const auto oneLetter = [&] {
        filter.filterByTerm(QStringLiteral("п"));
        window.grabWindow();
    };
    if (!compare("10000 guests, one letter", engine, window, &filter, clearSearch, oneLetter))
        return 1;
    return 0;
}
