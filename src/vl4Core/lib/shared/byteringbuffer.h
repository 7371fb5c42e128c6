#pragma once

#include <QByteArray>

// A ring of a fixed number of bytes that keeps the newest bytes written to it. Offsets into the
// content count from the oldest byte held.
class ByteRingBuffer
{
public:
    // Throws std::invalid_argument for a capacity below 1: every step of the ring divides by it.
    explicit ByteRingBuffer(int capacity);

    void push(char byte);
    void append(const QByteArray &bytes);
    bool isEmpty() const;
    // The offset of the first occurrence of the pattern in the content, or -1.
    int indexOf(const QByteArray &pattern) const;
    // The newest n bytes (all of them when fewer are held), oldest first.
    QByteArray last(int n) const;
    // len bytes from offset pos; a negative pos counts from the newest byte, a negative len reads
    // to the end of the content. A len past the newest byte goes on round the ring.
    QByteArray mid(int pos, int len) const;
    // Forgets the content; the capacity stays.
    void clear();

    int size() const;
    int capacity() const { return m_capacity; }

private:
    int m_capacity;
    int m_start = 0;
    int m_end = 0;
    bool m_full = false;
    QByteArray m_storage;
};
