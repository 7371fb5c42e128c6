#pragma once

#include <QSqlQuery>
#include <QString>

// The statements a worker thread runs again and again (a flow reads its order's lines, receipts and
// modifiers several times and writes journal rows of the same few forms), kept prepared on the
// thread's own connection to the point database, so that SQLite parses and plans each text once
// per connection rather than once per run. They are dropped before that connection closes. Every
// worker keeps its own, so what one thread keeps is bounded: the least lately used go first, and a
// read too large to be worth keeping is prepared for its run alone.
namespace PreparedStatements {

// The prepared query of `sql` on this thread's connection to the point database, prepared now when
// it was not kept; null on the GUI thread, when the text cannot be prepared, and while the text's
// query is still being read by the caller's caller (a reader that runs the same text again gets a
// query of its own). Hand it back with release() once its rows are read.
QSqlQuery *acquire(const QString &sql);

// Hands a query from acquire() back: its cursor is closed, so that it holds no read of the
// database between runs; a query whose run failed is dropped and prepared afresh next time.
void release(QSqlQuery *query, bool succeeded);

} // namespace PreparedStatements
