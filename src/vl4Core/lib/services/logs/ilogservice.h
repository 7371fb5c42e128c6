#pragma once

#include "appcore/iservice.h"

// The log service as the rest of the program reaches it: the log database can be emptied
// and its tables created again by the writer.
class ILogService : public IService
{
    Q_OBJECT
public:
    explicit ILogService(QObject *parent = nullptr) : IService(parent) {}

    // Drops the tables of the log database.
    virtual void clearLogs() = 0;
    // Opens the log database and applies its migrations, creating the tables that are missing.
    virtual void startWriter() = 0;
};
