#pragma once

#include <QString>

// The marked-goods barcode of a menu position and how much of it the position's legal entity
// still holds.
struct TruesignGtin
{
    QString gtin;
    double remain_quantity = 0.0;
};
