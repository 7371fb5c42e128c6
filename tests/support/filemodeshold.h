#pragma once

namespace TestSupport {

// While alive, the calling thread is held to file modes as an ordinary user is, also when the tests
// run as the superuser: a file or folder without its write bit refuses writing, as on a terminal
// whose data folder was mounted or copied read-only. Only the thread's effective capabilities that
// override file modes are laid down, and they are taken up again at the end; an ordinary user has
// none of them and loses nothing.
class FileModesHold
{
public:
    FileModesHold();
    ~FileModesHold();
    FileModesHold(const FileModesHold &) = delete;
    FileModesHold &operator=(const FileModesHold &) = delete;

    // False when the thread still overrides file modes (the capabilities could not be laid down).
    bool holds() const { return m_holds; }

private:
    bool m_holds = false;
    unsigned m_dropped = 0;
};

} // namespace TestSupport
