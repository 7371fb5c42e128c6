#include "renderloop.h"

#include <QByteArray>
#include <QtGlobal>

void drawFramesOnGuiThread()
{
    // Read by Qt Quick when the first window picks its render loop, for the OpenGL scene graph and
    // the software one alike.
    qputenv("QSG_RENDER_LOOP", QByteArrayLiteral("basic"));
}
