#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "flowtestlog.h"

#include "services/env/appenv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// A moment of the terminal's own day, as the document carries it.
QString localIso(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime)
        .toUTC()
        .toString(Qt::ISODateWithMs);
}

} // namespace

class TestWarehouseFlows : public QObject
{
    Q_OBJECT

private:
    QStringList run(const QString &key, const QJsonObject &args) { return m_bench->run(key, args); }
    QString value(const QString &sql) { return m_bench->value(sql).toString(); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }

    struct Row
    {
        QString name;
        QString entity;
        QJsonObject body;
        bool sent;
        int updatedBy;
    };
    QList<Row> queue()
    {
        QList<Row> rows;
        QSqlQuery query(QStringLiteral("SELECT name, entity_uuid, body, is_sync, updated_by FROM http_sync ORDER BY id"));
        while (query.next())
            rows << Row{query.value(0).toString(), query.value(1).toString(),
                        QJsonDocument::fromJson(query.value(2).toString().toUtf8()).object(), query.value(3).toBool(),
                        query.value(4).toInt()};
        return rows;
    }
    QStringList save(const QString &kind, const QJsonObject &document)
    {
        return run(QStringLiteral("save_warehouse_api_flow"), {{"tableName", kind}, {"args", document}});
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_mathContext);
        QVERIFY(m_bench->isValid());
        CommonConfig common = m_bench->env()->commonConfig.get();
        common.date_closing_financial_transactions =
            QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
        m_bench->env()->commonConfig.set(common);
        PointConfig point = m_bench->env()->pointConfig.get();
        point.id = 7;
        m_bench->env()->pointConfig.set(point);
        QVERIFY(m_bench->fixture().insert("warehouse", {{"id", 5}, {"point_id", 7}}));
        QVERIFY(m_bench->fixture().insert("warehouse", {{"id", 6}, {"point_id", 8}}));
        QVERIFY(m_bench->fixture().insert("warehouse", {{"id", 9}, {"point_id", 7}, {"deleted_at", "2024-01-01T00:00:00.000Z"}}));
        exec(QStringLiteral("DELETE FROM http_sync"));
        m_log = std::make_unique<TestSupport::FlowTestLog>();
    }

    void cleanup()
    {
        m_log.reset();
        m_bench.reset();
    }

    void checks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QString>("refusal");
        const QString opened = localIso(2024, 3, 1);
        const QJsonObject moving{{"processed_at", localIso(2024, 3, 5, 12)}, {"from_warehouse_id", 5},
                                 {"to_warehouse_id", 6}};
        const auto with = [](QJsonObject object, const QString &key, const QJsonValue &value) {
            object.insert(key, value);
            return object;
        };
        QTest::newRow("posted on the last closed day")
            << "warehouse_writeoff" << QJsonObject{{"processed_at", localIso(2024, 2, 29, 23, 59)}}
            << "Дата проведения не может быть раньше разрешенной";
        QTest::newRow("posted at the start of the first open day")
            << "warehouse_writeoff" << QJsonObject{{"processed_at", opened}} << "";
        QTest::newRow("no posting date") << "warehouse_inventory" << QJsonObject{}
                                         << "Дата проведения не может быть раньше разрешенной";
        QTest::newRow("invoice dated before the closing")
            << "warehouse_invoice" << QJsonObject{{"processed_at", opened}, {"doc_date", localIso(2024, 2, 1)}}
            << "Входящая дата не может быть раньше разрешенной";
        QTest::newRow("other kinds ignore the document date")
            << "warehouse_produce" << QJsonObject{{"processed_at", opened}, {"doc_date", localIso(2024, 2, 1)}} << "";
        QTest::newRow("moving within one warehouse") << "warehouse_moving" << with(moving, "to_warehouse_id", 5)
                                                     << "Выберите разные склады отправления и назначения";
        QTest::newRow("moving to nowhere") << "warehouse_moving" << with(moving, "to_warehouse_id", QJsonValue())
                                           << "Выберите разные склады отправления и назначения";
        QTest::newRow("shipped a second before posting")
            << "warehouse_moving" << with(moving, "shipped_at", localIso(2024, 3, 5, 11, 59, 59))
            << "Дата отгрузки не может быть раньше даты проведения";
        QTest::newRow("accepted before posting")
            << "warehouse_moving" << with(moving, "accepted_at", localIso(2024, 3, 4))
            << "Дата принятия не может быть раньше даты проведения";
        QTest::newRow("moving without shipping or acceptance dates") << "warehouse_moving" << moving << "";
        QTest::newRow("accepted by a point that does not receive")
            << "warehouse_moving" << with(moving, "is_accepted", true)
            << "Отметить перемещение принятым может только точка склада-получателя";
        QTest::newRow("accepted into a removed warehouse of the point")
            << "warehouse_moving" << with(with(moving, "to_warehouse_id", 9), "is_accepted", true)
            << "Отметить перемещение принятым может только точка склада-получателя";
        QTest::newRow("accepted by the receiving point")
            << "warehouse_moving" << with(with(with(moving, "from_warehouse_id", 6), "to_warehouse_id", 5), "is_accepted", true)
            << "";
        QTest::newRow("known moving accepted elsewhere") << "warehouse_moving"
                                                         << with(with(moving, "is_accepted", true), "id", 42) << "";
        QTest::newRow("a kind the upload does not send") << "warehouse_sale" << QJsonObject{{"processed_at", opened}}
                                                         << "Неизвестный вид документа";
        QTest::newRow("no kind") << "" << QJsonObject{{"processed_at", opened}} << "Неизвестный вид документа";
    }
    void checks()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, document);
        QFETCH(QString, refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(save(kind, document), QStringList());
            QCOMPARE(queue().size(), 1);
            return;
        }
        QCOMPARE(save(kind, document), (QStringList{refusal, QString()}));
        QCOMPARE(queue().size(), 0);
        const auto records = m_log->records(QStringLiteral("[FLOW][SAVEWAREHOUSEAPI]"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
        QCOMPARE(records.first().text,
                 QStringLiteral("[FLOW][SAVEWAREHOUSEAPI] status=error msg=\"%1\" desc=\"\"").arg(refusal));
    }

    // A new document keeps one pending creation with its latest body; a known one adds a change per save.
    void queuedOperations()
    {
        const QString opened = localIso(2024, 3, 1);
        QJsonObject invoice{{"uuid", "doc1"}, {"processed_at", opened}, {"doc_date", opened}, {"comment", "первая"},
                            {"items", QJsonArray{QJsonObject{{"nomenclature_id", 100}, {"created_by", 99}}, 7}},
                            {"codes", QJsonArray{1, 2}}};
        QCOMPARE(save(QStringLiteral("warehouse_invoice"), invoice), QStringList());
        invoice.insert("comment", "вторая");
        QCOMPARE(save(QStringLiteral("warehouse_invoice"), invoice), QStringList());
        invoice.insert("id", 42);
        QCOMPARE(save(QStringLiteral("warehouse_invoice"), invoice), QStringList());

        const QList<Row> rows = queue();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).entity, QStringLiteral("doc1"));
        QCOMPARE(rows.at(0).name, QStringLiteral("warehouse_invoice"));
        QCOMPARE(rows.at(0).body.value("type_operation").toString(), QStringLiteral("post"));
        QVERIFY(rows.at(0).body.value("id").isNull());
        QCOMPARE(rows.at(0).body.value("comment").toString(), QStringLiteral("вторая"));
        QVERIFY(!rows.at(0).sent);
        QCOMPARE(rows.at(0).updatedBy, 1);
        QCOMPARE(rows.at(1).body.value("type_operation").toString(), QStringLiteral("patch"));
        QCOMPARE(rows.at(1).body.value("id").toInt(), 42);

        const QJsonArray items = rows.at(1).body.value("items").toArray();
        const QJsonObject line = items.at(0).toObject();
        QCOMPARE(line.value("created_by").toInt(), 1);
        QCOMPARE(line.value("nomenclature_id").toInt(), 100);
        QCOMPARE(line.value("created_at").toString(), line.value("updated_at").toString());
        QVERIFY(QDateTime::fromString(line.value("created_at").toString(), Qt::ISODateWithMs).isValid());
        QCOMPARE(items.at(1).toInt(), 7);
        QCOMPARE(rows.at(1).body.value("codes").toArray(), (QJsonArray{1, 2}));
        QVERIFY(!rows.at(1).body.contains("created_at"));

        // Without a uuid every save is a document of its own.
        QCOMPARE(save(QStringLiteral("warehouse_writeoff"), {{"processed_at", opened}}), QStringList());
        QCOMPARE(save(QStringLiteral("warehouse_writeoff"), {{"processed_at", opened}}), QStringList());
        const QList<Row> all = queue();
        QCOMPARE(all.size(), 4);
        QVERIFY(!all.at(2).entity.isEmpty());
        QVERIFY(all.at(2).entity != all.at(3).entity);
        QVERIFY(!all.at(2).body.contains("uuid"));
    }

    // A queue the back end turned down gives way to the next document of the same record.
    void parkedQueueGivesWay()
    {
        QVERIFY(m_bench->fixture().insert("http_sync", {{"uuid", "h1"}, {"entity_uuid", "doc2"}, {"name", "warehouse_writeoff"},
                                                        {"body", "{\"type_operation\":\"post\"}"}, {"is_sync", 0},
                                                        {"upload_error", "400"}}));
        QCOMPARE(save(QStringLiteral("warehouse_writeoff"), {{"uuid", "doc2"}, {"id", 5}, {"processed_at", localIso(2024, 3, 2)}}),
                 QStringList());
        const QList<Row> rows = queue();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).body.value("type_operation").toString(), QStringLiteral("patch"));
    }

    // A queue that cannot be written leaves it as it was and answers the store's failure.
    void failedQueueWrite()
    {
        exec(QStringLiteral("CREATE TRIGGER broken_queue BEFORE INSERT ON http_sync "
                            "BEGIN SELECT RAISE(ABORT, 'queue unavailable'); END"));
        const QStringList answer =
            save(QStringLiteral("warehouse_writeoff"), {{"uuid", "doc3"}, {"processed_at", localIso(2024, 3, 2)}});
        QCOMPARE(answer.size(), 2);
        QVERIFY2(answer.join(' ').contains(QStringLiteral("queue unavailable")), qPrintable(answer.join(' ')));
        QCOMPARE(queue().size(), 0);
        QCOMPARE(m_log->records(QStringLiteral("[FLOW][SAVEWAREHOUSEAPI] status=error")).size(), 1);
    }

    void removal_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("sentBefore");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QStringList>("queueAfter");
        const QJsonObject known{{"tableName", "warehouse_invoice"}, {"uuid", "doc1"}, {"id", 42}};
        const QJsonObject fresh{{"tableName", "warehouse_invoice"}, {"uuid", "doc1"}};
        QTest::newRow("known document: deletion queued")
            << known << false << QStringList() << QStringList{"doc1:post", "doc1:patch", "other:post", "doc1:delete"};
        QTest::newRow("new document: its unsent rows withdrawn")
            << fresh << false << QStringList() << QStringList{"other:post"};
        QTest::newRow("new document already sent: refused")
            << fresh << true << QStringList{"Документ уже отправлен на сервер", ""}
            << QStringList{"doc1:post", "doc1:patch", "other:post"};
        QTest::newRow("no document named")
            << QJsonObject{{"tableName", "warehouse_invoice"}} << false << QStringList{"Документ не указан", ""}
            << QStringList{"doc1:post", "doc1:patch", "other:post"};
        QTest::newRow("a kind the upload does not send")
            << QJsonObject{{"tableName", "warehouse_sale"}, {"uuid", "doc1"}} << false
            << QStringList{"Неизвестный вид документа", ""} << QStringList{"doc1:post", "doc1:patch", "other:post"};
    }
    void removal()
    {
        QFETCH(QJsonObject, args);
        QFETCH(bool, sentBefore);
        QFETCH(QStringList, answer);
        QFETCH(QStringList, queueAfter);
        const auto add = [this](const char *uuid, const char *entity, const char *operation, bool sent) {
            QVERIFY(m_bench->fixture().insert(
                "http_sync", {{"uuid", uuid}, {"entity_uuid", entity}, {"name", "warehouse_invoice"},
                              {"body", QStringLiteral("{\"type_operation\":\"%1\"}").arg(operation)},
                              {"is_sync", sent ? 1 : 0}}));
        };
        add("h1", "doc1", "post", sentBefore);
        add("h2", "doc1", "patch", false);
        add("h3", "other", "post", false);

        QCOMPARE(run(QStringLiteral("remove_warehouse_api_flow"), args), answer);
        QStringList rows;
        for (const Row &row : queue())
            rows << row.entity + ':' + row.body.value("type_operation").toString();
        QCOMPARE(rows, queueAfter);
        if (queueAfter.last() == QLatin1String("doc1:delete")) {
            const Row deletion = queue().last();
            QCOMPARE(deletion.body.value("id").toInt(), 42);
            QVERIFY(QDateTime::fromString(deletion.body.value("deleted_at").toString(), Qt::ISODateWithMs).isValid());
            QCOMPARE(deletion.updatedBy, 1);
            QVERIFY(!deletion.sent);
        }
        if (!answer.isEmpty()) {
            const auto records = m_log->records(QStringLiteral("[FLOW][REMOVEWAREHOUSEAPI] status=error"));
            QCOMPARE(records.size(), 1);
            QCOMPARE(records.first().level, 2);
        }
    }

private:
    TestSupport::EmptyMathCoreContext m_mathContext;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<TestSupport::FlowTestLog> m_log;
};

QTEST_MAIN(TestWarehouseFlows)
#include "tst_warehouseflows.moc"
