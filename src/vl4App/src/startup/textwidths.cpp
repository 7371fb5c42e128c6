#include "startup/textwidths.h"

#include <QFont>
#include <QGuiApplication>

void keepTextWidthsScalable()
{
    QFont font = QGuiApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QGuiApplication::setFont(font);
}
