/*
 * Defines the abstract record's destructor out of line, in one translation unit.
 */
#include "models/entity/syncentity.h"

SyncEntity::~SyncEntity() = default;
