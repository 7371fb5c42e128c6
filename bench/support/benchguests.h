#pragma once

#include <QSqlDatabase>

// Adds the guests numbered first..last to a point database in one statement: every tenth is a
// Петрова, the rest Иванов, each with a first name "Гость <n>", a phone, an e-mail and a card number
// of its own, created in the order of their numbers. On failure prints the error and answers false.
bool addBenchGuests(QSqlDatabase db, int first, int last);
