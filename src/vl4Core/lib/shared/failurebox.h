#pragma once

#include <QString>

// A failure that ends the start, shown to the user before the program exits. A message box only
// helps where someone can answer it: without a display (no widget application, an offscreen or
// minimal platform, no screen) it would wait for ever, so the failure is only logged there.
namespace FailureBox {

bool hasDisplay();
// Shows the box and returns once it is closed; without a display writes a critical log record.
void show(const QString &title, const QString &text);

} // namespace FailureBox
