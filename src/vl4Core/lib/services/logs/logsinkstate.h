#pragma once

// Whether writeLog() hands its records to an installed sink (see setLogSink in writelog.h).
bool hasLogSink();
