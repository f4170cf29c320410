#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <functional>
#include <utility>
#include <vector>

namespace db {

// A block of `had` bytes (none: nullptr, 0) grown to `wanted`, its bytes
// kept. One of a megabyte or more is a mapping of its own: it grows by
// remapping its pages, never copied (the allocator copies a block it keeps
// in its heap, as it does once large blocks were freed). A small one is the
// allocator's.
void *growBlock(void *block, size_t had, size_t wanted);
void freeBlock(void *block, size_t bytes);

// A growing array of plain values (a vector copies every row it holds each
// time it doubles, and sets every value it grows by before it is written).
template <typename T>
class Grown {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Grown() = default;
    ~Grown() { freeBlock(m_data, m_capacity * sizeof(T)); }
    Grown(const Grown &o) { append(o.m_data, o.m_size); }
    Grown &operator=(const Grown &o)
    {
        if (this != &o) {
            clear();
            append(o.m_data, o.m_size);
        }
        return *this;
    }
    Grown(Grown &&o) noexcept { *this = std::move(o); }
    Grown &operator=(Grown &&o) noexcept
    {
        std::swap(m_data, o.m_data);
        std::swap(m_size, o.m_size);
        std::swap(m_capacity, o.m_capacity);
        return *this;
    }
    void push_back(T v)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = v;
    }
    void append(const T *from, size_t n)
    {
        reserve(m_size + n);
        std::copy_n(from, n, m_data + m_size);
        m_size += n;
    }
    void reserve(size_t n)
    {
        if (n > m_capacity)
            grow(n);
    }
    // The values it grows by are not set: each is written after.
    void setSize(size_t n)
    {
        reserve(n);
        m_size = n;
    }
    void resize(size_t n, T v)
    {
        const size_t was = m_size;
        setSize(n);
        if (n > was)
            std::fill(m_data + was, m_data + n, v);
    }
    void assign(size_t n, T v)
    {
        clear();
        resize(n, v);
    }
    void erase(T *from, T *to)
    {
        std::copy(to, end(), from);
        m_size -= size_t(to - from);
    }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    T &back() { return m_data[m_size - 1]; }
    const T &back() const { return m_data[m_size - 1]; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }

private:
    void grow(size_t wanted)
    {
        size_t n = std::max<size_t>(m_capacity * 2, 4096 / sizeof(T));
        while (n < wanted)
            n *= 2;
        m_data = static_cast<T *>(growBlock(m_data, m_capacity * sizeof(T), n * sizeof(T)));
        m_capacity = n;
    }
    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// Runs each job, the first on this thread, the others on threads of their
// own, and returns once all ended: copies of tens of megabytes into fresh
// pages, which cost more than the copy, side by side. The progress this
// thread keeps alive goes on while it waits for the others.
void sideBySide(const std::vector<std::function<void()>> &jobs);
// How many such jobs `items` things of work are cut into: one a processor,
// up to four, from `least` of them on; below it, one.
size_t sharesOf(size_t items, size_t least);

} // namespace db
