#include "shared/byteringbuffer.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

int checkedCapacity(int capacity)
{
    if (capacity < 1)
        throw std::invalid_argument("a byte ring needs a capacity of at least 1");
    return capacity;
}

} // namespace

ByteRingBuffer::ByteRingBuffer(int capacity) : m_capacity(checkedCapacity(capacity)), m_storage(m_capacity, '\0') {}

void ByteRingBuffer::push(char byte)
{
    m_storage[m_end] = byte;
    const bool wasFull = m_full;
    m_end = (m_end + 1) % m_capacity;
    if (wasFull)
        m_start = (m_start + 1) % m_capacity;
    m_full = m_end == m_start;
}

void ByteRingBuffer::append(const QByteArray &bytes)
{
    for (const char byte : bytes)
        push(byte);
}

bool ByteRingBuffer::isEmpty() const
{
    return !m_full && m_start == m_end;
}

int ByteRingBuffer::size() const
{
    if (m_full)
        return m_capacity;
    const int length = m_end - m_start;
    return length < 0 ? length + m_capacity : length;
}

int ByteRingBuffer::indexOf(const QByteArray &pattern) const
{
    const int length = size();
    if (pattern.isEmpty() || length == 0 || pattern.size() > length)
        return -1;
    for (int j = 0; j <= length - pattern.size(); ++j) {
        int k = 0;
        while (k < pattern.size() && m_storage.at((m_start + j + k) % m_capacity) == pattern.at(k))
            ++k;
        if (k == pattern.size())
            return j;
    }
    return -1;
}

QByteArray ByteRingBuffer::last(int n) const
{
    const int m = qMin(qMax(n, 0), size());
    const int p = (m_end - m + m_capacity) % m_capacity;
    if (p + m > m_capacity)
        return m_storage.mid(p) + m_storage.left(p + m - m_capacity);
    return m_storage.mid(p, m);
}

QByteArray ByteRingBuffer::mid(int pos, int len) const
{
    const int length = size();
    if (length == 0 || len == 0)
        return {};
    if (pos < 0)
        pos = qMax(pos + length, 0);
    pos %= length;
    if (len < 0)
        len = length - pos;
    QByteArray bytes;
    bytes.reserve(len);
    for (int k = 0; k < len; ++k)
        bytes.append(m_storage.at((m_start + pos + k) % m_capacity));
    return bytes;
}

void ByteRingBuffer::clear()
{
    // The storage keeps its size: every other operation indexes into it.
    m_storage.fill('\0');
    m_start = 0;
    m_end = 0;
    m_full = false;
}
