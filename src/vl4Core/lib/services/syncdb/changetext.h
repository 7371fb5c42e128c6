#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The text of one entity's change in an upload batch, {"fields":{...},"table":"..."}, written straight
// from the journal rows' stored bodies instead of reading them into QJson objects and writing them out
// again. The journal stores each body as QJsonDocument writes a compact object, so the fields can be
// merged and written as member texts; the bytes are those the QJson way gives.
//
// Only a body written as QJsonDocument writes a flat compact object (keys in plain ASCII, integers that
// fit, strings escaped as it escapes them), its members in any order, is taken; for anything else the
// caller builds the change through QJson, as it always did.
namespace ChangeText {

// Appends the change of `table` whose rows' bodies are `bodies`, oldest first (a later row's members go
// over an earlier row's), with "updated_at" set to `stamp` and "updated_by" to `updatedBy`. False, and
// `out` as it was, when a body is not one this writer takes.
bool appendChange(QByteArray &out, const QString &table, const QList<QByteArray> &bodies, const QString &stamp,
                  int updatedBy);

} // namespace ChangeText
