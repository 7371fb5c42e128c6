#include "startup/textlocale.h"

void chooseTextLocale(const QLocale &system)
{
    const bool namesNoLanguage = system.language() == QLocale::C || system.language() == QLocale::AnyLanguage;
    QLocale::setDefault(namesNoLanguage ? QLocale(QLocale::Russian, QLocale::Russia) : system);
}
