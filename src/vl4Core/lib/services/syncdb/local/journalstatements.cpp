#include "services/syncdb/local/journalstatements.h"

#include "shared/exceptions/dbexception.h"

#include <QSqlError>

namespace LocalSync {

namespace {

// Updates of a feed name the columns they change, so their texts vary; the ones kept are bounded.
constexpr std::size_t kMaxPrepared = 256;

} // namespace

JournalStatements::JournalStatements(const QSqlDatabase &db)
    : m_db(db)
{
}

JournalStatements::~JournalStatements() = default;

QSqlQuery &JournalStatements::run(const QString &sql, const QVariantList &values)
{
    if (m_last)
        m_last->finish();
    m_last = nullptr;

    QSqlQuery *query = nullptr;
    const auto found = m_prepared.find(sql);
    if (found != m_prepared.end()) {
        query = found->second.get();
    } else {
        auto prepared = std::make_unique<QSqlQuery>(m_db);
        prepared->setForwardOnly(true);
        if (!prepared->prepare(sql))
            throw DBException(prepared->lastError());
        if (m_prepared.size() < kMaxPrepared) {
            query = prepared.get();
            m_prepared.emplace(sql, std::move(prepared));
        } else {
            m_once = std::move(prepared);
            query = m_once.get();
        }
    }

    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!query->exec())
        throw DBException(query->lastError());
    m_last = query;
    return *query;
}

} // namespace LocalSync
