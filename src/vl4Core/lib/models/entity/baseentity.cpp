#include "models/entity/baseentity.h"

BaseEntity::~BaseEntity() = default;
