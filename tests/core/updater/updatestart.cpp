// The program's start as far as an update goes: settles the stage beside the program file given, as the
// program does before anything else, and answers with the outcome as its exit code (0 nothing, 1 the new
// build, 2 the old build, 3 unsettled). Arguments: the program file, the archive folder, the time limit in
// milliseconds.
#include "services/updater/updatestage.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    return int(UpdateStage::settle(arguments.value(1), arguments.value(2), arguments.value(3, "60000").toInt()));
}
