#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// What every fuzz target shares: the application object, a quiet log, the event loop driven to rest
// after each input, and the point database put back as it was before each input.
namespace Fuzz {

// Called once from LLVMFuzzerInitialize: the application object (offscreen, with the names and
// properties the program sets in main), the log sink that drops every record, and the short
// application name the environment reads ("wt" for the waiter terminal, "tr" for a cash desk).
void start(int *argc, char ***argv);
void setApplicationNames(const QString &shortName);

// Lets posted events and the worker pool run until both are idle. An input after which the program
// does not come to rest within the limit is a hang: the run aborts, which the fuzzer reports.
void settle(int limitMs = 30000);
// Runs the event loop until the condition holds; aborts (a hang) past the limit.
void waitUntil(const std::function<bool()> &condition, const char *what, int limitMs = 30000);

// The pieces of one input between line feeds, each one message as it arrives.
QList<QByteArray> lines(const uint8_t *data, size_t size);

// The pages of the point database on Qt's default connection, kept in memory once it is made, so
// that every input starts from the same rows: restore() puts every page back as it was kept and no
// input sees what an earlier one wrote. The caller makes sure no query is running.
class SavedDatabase
{
public:
    SavedDatabase() = default;
    ~SavedDatabase();
    SavedDatabase(const SavedDatabase &) = delete;
    SavedDatabase &operator=(const SavedDatabase &) = delete;

    void keep();
    void restore();

private:
    void *m_pages = nullptr; // an in-memory database (sqlite3 *)
};

} // namespace Fuzz
