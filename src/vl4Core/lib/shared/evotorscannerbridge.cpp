#include "evotorscannerbridge.h"

EvotorScannerBridge *EvotorScannerBridge::instance()
{
    static EvotorScannerBridge bridge;
    return &bridge;
}
