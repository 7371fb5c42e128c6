#pragma once

#include <QLocale>

// Dates and numbers are written in the system's language. A system that names none (the C or POSIX
// locale of a bare machine) would have them in English amid the terminal's Russian texts: there the
// default locale is Russian.
void chooseTextLocale(const QLocale &system = QLocale::system());
