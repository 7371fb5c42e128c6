#pragma once

#include <QString>
#include <QStringList>

// Finds the GUI thread waiting on a statement. The GUI thread hands every statement to the pool;
// while the probe is on, a statement's answer is held back until the GUI thread has turned its
// event loop once. A GUI thread that is turning its loop takes the turn at once; one that sleeps
// without taking it is blocked, most often on that very answer, and the statement is counted.
// Off unless switched on (by tests); then it costs one atomic read per statement.
namespace GuiWaitProbe {

// Switches the probe on or off; call on the GUI thread. Switching on clears what was counted.
void setEnabled(bool enabled);
bool isEnabled();
// The statements whose answer the GUI thread waited for since the probe was switched on.
QStringList blockedStatements();
// How long the GUI thread may sleep without turning its loop before it counts as blocked.
void setPatienceMs(int ms);

// Called by the pool task of a GUI thread statement before it hands its answer over.
void awaitGuiTurn(const QString &statement);

} // namespace GuiWaitProbe
