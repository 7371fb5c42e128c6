#pragma once

#include <QSet>
#include <QString>

// Names of the point database's tables whose rows changed.
using TableSet = QSet<QString>;
