#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// The folder with the shared fixtures under tests/data.
inline QString dataDir() { return QStringLiteral(VL4_TEST_DATA_DIR); }

} // namespace TestSupport
