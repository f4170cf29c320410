#include "keysort.h"

#include "database.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>

#include <sqlite3.h>

namespace db {

Collation termCollation(const QString &term)
{
    static const QRegularExpression collate(QStringLiteral("\\bcollate\\s+(\\w+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = collate.match(term);
    if (!m.hasMatch())
        return Collation::Binary;
    const QString name = m.captured(1).toLower();
    if (name == QLatin1String("ptbr"))
        return Collation::PtBr;
    if (name == QLatin1String("nocase"))
        return Collation::NoCase;
    return Collation::Binary;
}

namespace {
// A sort given up, from deep in a comparison.
struct SortStopped {};
constexpr std::uint32_t BlobBit = 0x80000000u;
std::uint32_t hashOf(std::string_view v, bool blob)
{
    return std::uint32_t(qHashBits(v.data(), v.size(), blob ? 1 : 0));
}
} // namespace

// Texts and blobs never share an id.
std::uint32_t KeySorter::Distinct::idOf(std::string_view v, bool blob, std::uint32_t hash)
{
    const size_t mask = m_slots.size() - 1;
    const std::uint32_t tagged = blob ? BlobBit : 0;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.id == 0) {
            const auto id = std::uint32_t(size());
            m_bytes.append(v.data(), v.size());
            m_start.push_back(m_bytes.size());
            slot = {hash, (id + 1) | tagged};
            return id;
        }
        if (slot.hash == hash && (slot.id & BlobBit) == tagged && at((slot.id & ~BlobBit) - 1) == v)
            return (slot.id & ~BlobBit) - 1;
    }
}

std::vector<std::uint32_t> KeySorter::Distinct::idsOf(const std::vector<Met> &met, const char *bytes)
{
    // Room for the whole batch first: no slot moves while it is looked up.
    if ((size() + met.size() + 1) * 2 > m_slots.size())
        grow((size() + met.size() + 1) * 2);
    const size_t mask = m_slots.size() - 1;
    const auto text = [&](const Met &m) { return std::string_view(bytes + m.at, m.size); };
    std::vector<std::uint32_t> hashes(met.size());
    for (size_t i = 0; i < met.size(); ++i) {
        hashes[i] = hashOf(text(met[i]), met[i].blob);
        __builtin_prefetch(&m_slots[hashes[i] & mask]);
    }
    // Then the places of the texts those slots hold, then their bytes.
    for (size_t i = 0; i < met.size(); ++i) {
        const Slot &s = m_slots[hashes[i] & mask];
        if (s.id != 0)
            __builtin_prefetch(&m_start[(s.id & ~BlobBit) - 1]);
    }
    for (size_t i = 0; i < met.size(); ++i) {
        const Slot &s = m_slots[hashes[i] & mask];
        if (s.id != 0 && s.hash == hashes[i])
            __builtin_prefetch(m_bytes.data() + m_start[(s.id & ~BlobBit) - 1]);
    }
    std::vector<std::uint32_t> ids(met.size());
    for (size_t i = 0; i < met.size(); ++i)
        ids[i] = idOf(text(met[i]), met[i].blob, hashes[i]);
    return ids;
}

void KeySorter::Distinct::grow(size_t wanted)
{
    size_t n = std::max<size_t>(1024, m_slots.size());
    while (n < wanted)
        n *= 2;
    std::vector<Slot> table(n, Slot{0, 0});
    for (const Slot &s : m_slots) {
        if (s.id == 0)
            continue;
        size_t j = s.hash & (n - 1);
        while (table[j].id != 0)
            j = (j + 1) & (n - 1);
        table[j] = s;
    }
    m_slots.swap(table);
}

void KeySorter::Column::solve()
{
    if (met.empty())
        return;
    std::vector<std::uint32_t> ids;
    {
        const std::lock_guard hold(texts->lock);
        ids = texts->distinct.idsOf(met, metBytes.data());
        // Names enough for their keys to take a while: keyed as they come.
        if (texts->keyedWhileRead && !texts->keyer && texts->distinct.size() >= 20000)
            texts->keyer = std::make_unique<Texts::Keyer>(*texts);
    }
    for (size_t r = firstUnsolved; r < kind.size(); ++r) {
        if (kind[r] == Text || kind[r] == Blob)
            value[r] = ids[size_t(value[r])];
    }
    met.clear();
    metBytes.clear();
    firstUnsolved = kind.size();
}

KeySorter::KeySorter(QList<SortTerm> terms, int keyTerms, bool textsInUtf8)
    : m_terms(std::move(terms)), m_keyTerms(keyTerms), m_textsInUtf8(textsInUtf8),
      m_texts(new Texts[size_t(m_terms.size())]), m_columns(size_t(m_terms.size()))
{
    for (size_t t = 0; t < m_columns.size(); ++t)
        m_columns[t].texts = &m_texts[t];
    m_texts[0].keyedWhileRead = !m_terms.isEmpty() && m_terms[0].collation == Collation::PtBr;
    for (size_t t = 0; t < m_columns.size(); ++t)
        m_texts[t].utf16 = !textsInUtf8 && m_terms[qsizetype(t)].collation == Collation::PtBr;
}

KeySorter::KeySorter(const KeySorter &sharing, bool textsInUtf8)
    : m_terms(sharing.m_terms), m_keyTerms(sharing.m_keyTerms), m_textsInUtf8(textsInUtf8), m_texts(sharing.m_texts),
      m_columns(size_t(m_terms.size()))
{
    for (size_t t = 0; t < m_columns.size(); ++t)
        m_columns[t].texts = &m_texts[t];
}

void KeySorter::add(const Statement &st, int first)
{
    const int n = int(m_terms.size());
    for (int t = 0; t < n; ++t) {
        Column &c = m_columns[size_t(t)];
        sqlite3_value *value = st.column(first + t);
        const int type = sqlite3_value_type(value);
        switch (type) {
        case SQLITE_INTEGER:
            c.kind.push_back(Integer);
            c.value.push_back(sqlite3_value_int64(value));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(value);
            qint64 bits = 0;
            std::memcpy(&bits, &d, sizeof d);
            c.kind.push_back(Real);
            c.value.push_back(bits);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = type == SQLITE_TEXT;
            // Asking for the blob first keeps a text's bytes as they are stored.
            const bool stored = !text || m_textsInUtf8 || m_terms[t].collation == Collation::Binary;
            const bool utf16 = text && c.texts->utf16;
            const auto *bytes = utf16    ? static_cast<const char *>(sqlite3_value_text16(value))
                                : stored ? static_cast<const char *>(sqlite3_value_blob(value))
                                         : reinterpret_cast<const char *>(sqlite3_value_text(value));
            const int size = utf16 ? sqlite3_value_bytes16(value) : sqlite3_value_bytes(value);
            const std::string_view v(bytes ? bytes : "", bytes ? size_t(size) : 0);
            const size_t row = c.kind.size();
            const auto metText = [&](qint64 i) {
                const Distinct::Met &m = c.met[size_t(i)];
                return std::string_view(c.metBytes.data() + m.at, m.size);
            };
            // The row before often holds the same text (a client's rows).
            if (text && row > c.firstUnsolved && c.kind.back() == Text && metText(c.value.back()) == v) {
                c.value.push_back(c.value.back());
            } else {
                c.value.push_back(qint64(c.met.size()));
                c.met.push_back({std::uint32_t(c.metBytes.size()), std::uint32_t(v.size()), !text});
                c.metBytes.insert(c.metBytes.end(), v.begin(), v.end());
            }
            c.kind.push_back(text ? Text : Blob);
            break;
        }
        default:
            c.kind.push_back(Null);
            c.value.push_back(0);
            break;
        }
        if (t >= n - m_keyTerms) {
            const bool isNull = c.kind.back() == Null;
            m_nullKeys.push_back(isNull);
            m_keys.push_back(isNull ? 0 : sqlite3_value_int64(value));
        }
        // A batch small enough for the processor's cache, and for its
        // offsets whatever the texts' length.
        if (c.met.size() >= 1024 || c.metBytes.size() >= (1u << 20))
            c.solve();
    }
}

void KeySorter::absorb(const std::vector<KeySorter *> &others)
{
    for (Column &c : m_columns)
        c.solve();
    std::vector<size_t> first{size_t(rows())};
    for (KeySorter *o : others) {
        Q_ASSERT(m_texts == o->m_texts);
        for (Column &c : o->m_columns)
            c.solve();
        first.push_back(first.back() + size_t(o->rows()));
    }
    const size_t w = size_t(m_keyTerms);
    for (Column &c : m_columns) {
        c.kind.setSize(first.back());
        c.value.setSize(first.back());
        c.firstUnsolved = first.back();
    }
    m_keys.setSize(first.back() * w);
    m_nullKeys.setSize(first.back() * w);
    std::vector<std::function<void()>> copies;
    for (size_t i = 0; i < others.size(); ++i) {
        copies.emplace_back([this, o = others[i], at = first[i], w] {
            for (size_t t = 0; t < m_columns.size(); ++t) {
                Column &from = o->m_columns[t];
                std::copy(from.kind.begin(), from.kind.end(), m_columns[t].kind.data() + at);
                std::copy(from.value.begin(), from.value.end(), m_columns[t].value.data() + at);
                from = Column();
            }
            std::copy(o->m_keys.begin(), o->m_keys.end(), m_keys.data() + at * w);
            std::copy(o->m_nullKeys.begin(), o->m_nullKeys.end(), m_nullKeys.data() + at * w);
            o->m_keys = {};
            o->m_nullKeys = {};
        });
    }
    sideBySide(copies);
}

namespace {
int compareNumbers(std::uint8_t ka, qint64 a, std::uint8_t kb, qint64 b)
{
    const auto asReal = [](std::uint8_t k, qint64 v) {
        if (k != 2) // an integer
            return static_cast<long double>(v);
        double d = 0;
        std::memcpy(&d, &v, sizeof d);
        return static_cast<long double>(d);
    };
    if (ka == 1 && kb == 1)
        return a < b ? -1 : (a > b ? 1 : 0);
    const long double x = asReal(ka, a);
    const long double y = asReal(kb, b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A text's first eight bytes as a number, zeros past its end: two heads
// that differ are in the order of their texts' bytes.
std::uint64_t headOf(std::string_view bytes)
{
    std::uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < bytes.size() ? std::uint8_t(bytes[i]) : 0);
    return head;
}

int compareBytes(std::string_view a, std::string_view b)
{
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Ids put in the order of the bytes bytesOf gives each (a text before a
// longer one it begins), eight bytes at a time: each round sorts small
// records of the next eight bytes, so the bytes, scattered in memory, are
// reached once a round and not at each comparison; names sharing their
// first bytes go on to the next round among themselves. Ids of equal bytes
// are put in tie's order. tick runs now and then, and may throw.
template <typename BytesOf, typename Tie, typename Tick>
void sortByBytes(std::uint32_t *first, std::uint32_t *last, const BytesOf &bytesOf, const Tie &tie, const Tick &tick)
{
    struct Record {
        std::uint64_t head;
        std::uint32_t rest; // the bytes left from the round's first, 9 for more than eight
        std::uint32_t id;
    };
    // The groups left, each from its round's first byte: a loop, not a call
    // a round, as names sharing a long beginning (a pasted text) take a
    // round per eight bytes of it, past any thread's stack.
    struct Group {
        std::uint32_t *first;
        std::uint32_t *last;
        size_t offset;
    };
    std::vector<Group> groups{{first, last, 0}};
    std::vector<Record> records;
    std::uint32_t compared = 0;
    while (!groups.empty()) {
        const auto [from, to, offset] = groups.back();
        groups.pop_back();
        const size_t n = size_t(to - from);
        if (n < 32) {
            std::sort(from, to, [&](std::uint32_t a, std::uint32_t b) {
                const int k = compareBytes(bytesOf(a), bytesOf(b));
                return k != 0 ? k < 0 : tie(a, b);
            });
            continue;
        }
        records.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if ((i & 0xfff) == 0)
                tick();
            const std::string_view b = bytesOf(from[i]);
            const std::string_view rest = b.substr(std::min(offset, b.size()));
            records[i] = {headOf(rest), std::uint32_t(std::min<size_t>(rest.size(), 9)), from[i]};
        }
        std::sort(records.begin(), records.end(),
                  [](const Record &a, const Record &b) { return a.head != b.head ? a.head < b.head : a.rest < b.rest; });
        for (size_t i = 0; i < n; ++i)
            from[i] = records[i].id;
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && records[j].head == records[i].head && records[j].rest == records[i].rest)
                ++j;
            if (j - i > 1 && records[i].rest > 8)
                groups.push_back({from + i, from + j, offset + 8});
            else if (j - i > 1)
                std::sort(from + i, from + j, [&](std::uint32_t a, std::uint32_t b) {
                    // Names of one key (equal but for case) go to the
                    // collator pair by pair: a stop is not left waiting.
                    if ((++compared & 0xfff) == 0)
                        tick();
                    return tie(a, b);
                });
            i = j;
        }
    }
}

// Names cut into up to `parts` parts by ranges of their heads (the cuts
// drawn from a sample of them), then the blobs (held 2) in a part of their
// own: `order` is put part after part, and each part's start returned,
// with the end after the last.
std::vector<size_t> cutByHeads(std::vector<std::uint32_t> &order, const std::vector<std::uint64_t> &head,
                               const std::vector<std::uint8_t> &held, size_t parts)
{
    std::vector<std::uint64_t> sample;
    const size_t step = std::max<size_t>(1, order.size() / 4096);
    for (size_t i = 0; i < order.size(); i += step) {
        if (held[order[i]] != 2)
            sample.push_back(head[order[i]]);
    }
    std::sort(sample.begin(), sample.end());
    std::vector<std::uint64_t> cuts;
    for (size_t p = 1; p < parts && !sample.empty(); ++p)
        cuts.push_back(sample[p * sample.size() / parts]);
    const auto partOf = [&](std::uint32_t id) {
        return held[id] == 2 ? cuts.size() + 1 : size_t(std::upper_bound(cuts.begin(), cuts.end(), head[id]) - cuts.begin());
    };
    std::vector<size_t> start(cuts.size() + 3, 0);
    for (const std::uint32_t id : order)
        ++start[partOf(id) + 1];
    for (size_t p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    std::vector<std::uint32_t> cut(order.size());
    std::vector<size_t> at(start.begin(), start.end() - 1);
    for (const std::uint32_t id : order)
        cut[at[partOf(id)]++] = id;
    order.swap(cut);
    return start;
}

// The engine's NOCASE: ASCII letters folded, nothing else, and nothing
// compared past a NUL byte both texts hold at one place.
int compareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        const auto x = static_cast<unsigned char>(fold(a[i]));
        const auto y = static_cast<unsigned char>(fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            break;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
// A text in UTF-16 as the engine hands it to the ptbr collation: decoded
// by the engine's own rule, so bytes that are not well-formed UTF-8 (a
// file written by another program) compare as the engine compares them.
QString engineUtf16(std::string_view v)
{
    static constexpr unsigned char lead[64] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
    };
    QString out(qsizetype(v.size()), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    const char16_t *const begin = to;
    const auto *in = reinterpret_cast<const unsigned char *>(v.data());
    const auto *const end = in + v.size();
    while (in < end) {
        std::uint32_t c = *in++;
        if (c >= 0xc0) {
            c = lead[c - 0xc0];
            while (in < end && (*in & 0xc0) == 0x80)
                c = (c << 6) + (0x3f & *in++);
            if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
                c = 0xfffd;
        }
        if (c <= 0xffff) {
            *to++ = char16_t(c);
        } else {
            *to++ = char16_t(0xd800 + (((c - 0x10000) >> 10) & 0x3ff));
            *to++ = char16_t(0xdc00 + (c & 0x3ff));
        }
    }
    out.truncate(qsizetype(to - begin));
    return out;
}
} // namespace

// Keys the names met so far, a batch at a time, until it is stopped: the
// batch under way is kept, the names after it are keyed by the sort.
class KeySorter::Texts::Keyer {
public:
    explicit Keyer(Texts &texts) : m_thread([this, &texts] { run(texts); }) {}
    ~Keyer()
    {
        m_done = true;
        m_thread.join();
    }
    Keyer(const Keyer &) = delete;
    Keyer &operator=(const Keyer &) = delete;

private:
    void run(Texts &texts)
    {
        std::vector<std::string> batch;
        while (!m_done) {
            {
                const std::lock_guard hold(texts.lock);
                for (size_t id = texts.keys.size() + batch.size(); id < texts.distinct.size() && batch.size() < 1024; ++id)
                    batch.emplace_back(texts.distinct.at(std::uint32_t(id)));
            }
            if (batch.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            for (const std::string &text : batch)
                texts.keys.add(texts.asCollated(text));
            batch.clear();
        }
    }
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

KeySorter::Texts::~Texts() = default;

QString KeySorter::Texts::asCollated(std::string_view text) const
{
    if (!utf16)
        return engineUtf16(text);
    // Kept at any byte (after a blob of odd length): copied, not read in place.
    QString out(qsizetype(text.size() / 2), Qt::Uninitialized);
    std::memcpy(out.data(), text.data(), size_t(out.size()) * 2);
    return out;
}

void KeySorter::SortKeys::add(QStringView text)
{
    const std::string_view key = textSortKey(text);
    m_head.push_back(headOf(key));
    m_bytes.append(key.data(), key.size());
    m_start.push_back(m_bytes.size());
}

// Each of the given rows' value for the term as a number whose order is
// the term's order (out of place for the other rows): a column of whole
// numbers is its own (its sign bit flipped); any other has each row's rank
// among the distinct values of those rows, in the engine's order of kinds:
// Null, numbers, texts, blobs.
std::vector<std::uint64_t> KeySorter::ordinals(const Column &c, const SortTerm &term, const std::vector<std::uint32_t> &rows) const
{
    const Distinct &texts = c.texts->distinct;
    std::vector<std::uint64_t> out(c.kind.size(), 0);
    const bool whole = std::all_of(rows.begin(), rows.end(), [&](std::uint32_t r) { return c.kind[r] == Integer; });
    if (whole) {
        for (const std::uint32_t r : rows)
            out[r] = std::uint64_t(c.value[r]) ^ (std::uint64_t(1) << 63);
        return out;
    }
    // Numbers: the distinct values in order.
    std::vector<std::uint32_t> numbers;
    for (const std::uint32_t r : rows) {
        if (c.kind[r] == Integer || c.kind[r] == Real)
            numbers.push_back(r);
    }
    std::sort(numbers.begin(), numbers.end(), [&](std::uint32_t a, std::uint32_t b) {
        return compareNumbers(c.kind[a], c.value[a], c.kind[b], c.value[b]) < 0;
    });
    std::uint64_t rank = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::uint32_t r = numbers[i];
        if (i == 0 || compareNumbers(c.kind[numbers[i - 1]], c.value[numbers[i - 1]], c.kind[r], c.value[r]) != 0)
            ++rank;
        out[r] = rank;
    }
    // Texts, then blobs: each distinct one these rows hold ranked once.
    const size_t distinct = texts.size();
    std::vector<std::uint8_t> held(distinct, 0); // 1: a text, 2: a blob
    for (const std::uint32_t r : rows) {
        if (c.kind[r] == Text || c.kind[r] == Blob)
            held[size_t(c.value[r])] = c.kind[r] == Blob ? 2 : 1;
    }
    std::vector<std::uint32_t> order;
    for (size_t i = 0; i < distinct; ++i) {
        if (held[i])
            order.push_back(std::uint32_t(i));
    }
    // Each name's collation key, by id: the ones keyed while the rows were
    // read where they are, the others in their part's own keys.
    const SortKeys &keyed = c.texts->keys;
    const bool ptbr = term.collation == Collation::PtBr;
    // Texts compared by their bytes tell most pairs apart by their heads
    // too, without reaching the bytes scattered in the column's buffer.
    const bool bytes = term.collation == Collation::Binary;
    std::vector<std::uint64_t> head(ptbr || bytes ? distinct : 0);
    std::vector<std::string_view> key(ptbr ? distinct : 0);
    // Seconds of comparing names: the thread that keeps the progress alive
    // tells it now and then, and each gives up once the pass is stopped.
    const auto compare = [&](std::uint32_t a, std::uint32_t b, std::uint32_t &count, bool tell) {
        if ((++count & 0xfff) == 0) {
            if (stopped())
                throw SortStopped();
            if (tell)
                workGoesOn();
        }
        const bool blobA = held[a] == 2;
        const bool blobB = held[b] == 2;
        if (bytes && blobA == blobB && head[a] != head[b])
            return head[a] < head[b] ? -1 : 1;
        // Names by their collation keys first: the collator's own compare
        // is what they stand for, and decides only between equal keys.
        if (ptbr && !blobA && !blobB) {
            if (head[a] != head[b])
                return head[a] < head[b] ? -1 : 1;
            const int k = compareBytes(key[a], key[b]);
            if (k != 0)
                return k;
        }
        return compareTexts(*c.texts, term.collation, a, blobA, b, blobB);
    };
    // A list's hundred thousand names are keyed and sorted in a few parts
    // on threads of their own; this thread keeps the progress alive
    // meanwhile.
    const size_t parts = sharesOf(order.size(), 20000);
    const size_t each = (order.size() + parts - 1) / parts;
    const auto bound = [&](size_t p) { return order.begin() + ptrdiff_t(std::min(order.size(), p * each)); };
    std::vector<SortKeys> partKeys(parts);
    // Each name's head, and its collation key, a share of the names on each.
    const auto keyPart = [&](size_t p, bool tell) {
        std::vector<std::uint32_t> ownIds;
        for (auto i = bound(p); i != bound(p + 1); ++i) {
            if (((i - order.begin()) & 0x3ff) == 0) {
                if (stopped())
                    return;
                if (tell)
                    workGoesOn();
            }
            const std::uint32_t id = *i;
            if (held[id] == 2)
                continue;
            if (bytes) {
                head[id] = headOf(texts.at(id));
            } else if (id < keyed.size()) {
                head[id] = keyed.head(id);
                key[id] = keyed.at(id);
            } else {
                partKeys[p].add(c.texts->asCollated(texts.at(id)));
                ownIds.push_back(id);
            }
        }
        // Its keys' bytes stay where they are from now on.
        for (size_t j = 0; j < ownIds.size(); ++j) {
            head[ownIds[j]] = partKeys[p].head(j);
            key[ownIds[j]] = partKeys[p].at(j);
        }
    };
    if (ptbr || bytes) {
        std::vector<std::function<void()>> keying;
        for (size_t p = 0; p < parts; ++p)
            keying.emplace_back([&, p] { keyPart(p, p == 0); });
        sideBySide(keying);
        if (stopped())
            return {};
        // Each part sorted apart is in its place, with nothing to merge.
        const std::vector<size_t> start = cutByHeads(order, head, held, parts);
        const size_t lastTexts = start.size() - 3;
        const auto raw = [&](std::uint32_t id) { return texts.at(id); };
        const auto sorted = [&](std::uint32_t id) { return ptbr ? key[id] : texts.at(id); };
        // Keys alike of two names: the collator's own compare.
        const auto tie = [&](std::uint32_t a, std::uint32_t b) { return compareTexts(*c.texts, term.collation, a, false, b, false) < 0; };
        const auto range = [&](size_t p) { return std::pair(order.data() + start[p], order.data() + start[p + 1]); };
        std::vector<std::function<void()>> sorts;
        for (size_t p = 0; p <= lastTexts; ++p) {
            sorts.emplace_back([&, p, tell = p == 0] {
                const auto tick = [&] {
                    if (stopped())
                        throw SortStopped();
                    if (tell)
                        workGoesOn();
                };
                try {
                    sortByBytes(range(p).first, range(p).second, sorted, tie, tick);
                    if (p == lastTexts)
                        sortByBytes(range(p + 1).first, range(p + 1).second, raw, [](std::uint32_t, std::uint32_t) { return false; }, tick);
                } catch (const SortStopped &) {
                }
            });
        }
        sideBySide(sorts);
    } else {
        // No list of the program orders by NOCASE: sorted here, in one part.
        std::uint32_t count = 0;
        try {
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b, count, true) < 0; });
        } catch (const SortStopped &) {
        }
    }
    if (stopped())
        return {};
    // Where each new name starts, found side by side; then their ranks.
    std::vector<std::uint8_t> starts(order.size(), 1);
    std::vector<std::function<void()>> marks;
    for (size_t p = 0; p < parts; ++p) {
        marks.emplace_back([&, p] {
            std::uint32_t count = 0;
            try {
                for (size_t i = std::max<size_t>(1, p * each); i < std::min(order.size(), (p + 1) * each); ++i)
                    starts[i] = compare(order[i - 1], order[i], count, p == 0) != 0;
            } catch (const SortStopped &) {
            }
        });
    }
    sideBySide(marks);
    if (stopped())
        return {};
    std::vector<std::uint64_t> textRank(distinct, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        rank += starts[i];
        textRank[order[i]] = rank;
    }
    for (const std::uint32_t r : rows) {
        if (c.kind[r] == Text || c.kind[r] == Blob)
            out[r] = textRank[size_t(c.value[r])];
    }
    return out;
}

namespace {
// Puts the rows in the order of one term's ordinals, keeping the order they
// are in among equal ones: a term of few distinct values (a date, a name,
// a code) by counting them into their places, any other by a stable sort;
// rows already in its order (the keys, read in the table's order) stay.
void orderBy(std::vector<std::uint32_t> &rows, const std::vector<std::uint64_t> &ordinal)
{
    const auto before = [&](std::uint32_t a, std::uint32_t b) { return ordinal[a] < ordinal[b]; };
    if (std::is_sorted(rows.begin(), rows.end(), before))
        return;
    const auto [low, high] = std::minmax_element(ordinal.begin(), ordinal.end());
    const size_t n = rows.size();
    if (*high - *low >= n) {
        std::stable_sort(rows.begin(), rows.end(), before);
        return;
    }
    std::vector<std::uint32_t> start(size_t(*high - *low) + 2, 0);
    for (const std::uint32_t r : rows)
        ++start[size_t(ordinal[r] - *low) + 1];
    for (size_t g = 1; g < start.size(); ++g)
        start[g] += start[g - 1];
    std::vector<std::uint32_t> out(n);
    for (const std::uint32_t r : rows)
        out[start[size_t(ordinal[r] - *low)]++] = r;
    rows.swap(out);
}

// The runs of places [begin, end) whose rows the terms so far hold equal,
// those of more than one row, split where `ordinal` tells them apart.
std::vector<std::pair<size_t, size_t>> tiedRuns(const std::vector<std::uint32_t> &order,
                                                const std::vector<std::pair<size_t, size_t>> &runs,
                                                const std::vector<std::uint64_t> &ordinal)
{
    std::vector<std::pair<size_t, size_t>> out;
    for (const auto &[begin, end] : runs) {
        size_t from = begin;
        for (size_t i = begin + 1; i <= end; ++i) {
            if (i == end || ordinal[order[i]] != ordinal[order[from]]) {
                if (i - from > 1)
                    out.emplace_back(from, i);
                from = i;
            }
        }
    }
    return out;
}
} // namespace

// Term after term, each ranking only the rows the terms before it leave
// tied: by date and client, the policies' descriptions (nearly all
// distinct) are ranked for the few rows of one client on one date.
std::vector<qint64> KeySorter::sortedKeys(qint64 nullKey, std::vector<std::uint32_t> *placesRows)
{
    for (Column &c : m_columns)
        c.solve();
    for (size_t t = 0; t < m_columns.size(); ++t)
        m_texts[t].keyer.reset();
    const size_t n = size_t(rows());
    const size_t terms = size_t(m_terms.size());
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::pair<size_t, size_t>> runs;
    if (n > 1)
        runs.emplace_back(0, n);
    std::vector<std::uint32_t> tied = order;
    for (size_t t = 0; t < terms && !runs.empty(); ++t) {
        workGoesOn();
        const SortTerm &term = m_terms[qsizetype(t)];
        // Runs whose rows all hold one value of this term stay tied as they
        // are, unranked (a client's rows by its name after its folded name).
        std::vector<std::pair<size_t, size_t>> same;
        if (t > 0) {
            const Column &c = m_columns[t];
            std::vector<std::pair<size_t, size_t>> split;
            for (const auto &run : runs) {
                const std::uint32_t head = order[run.first];
                const bool one = std::all_of(order.begin() + ptrdiff_t(run.first) + 1, order.begin() + ptrdiff_t(run.second),
                                             [&](std::uint32_t r) { return c.kind[r] == c.kind[head] && c.value[r] == c.value[head]; });
                (one ? same : split).push_back(run);
            }
            if (!same.empty()) {
                runs.swap(split);
                tied.clear();
                for (const auto &[begin, end] : runs)
                    tied.insert(tied.end(), order.begin() + ptrdiff_t(begin), order.begin() + ptrdiff_t(end));
            }
        }
        std::vector<std::uint64_t> ordinal = tied.empty() ? std::vector<std::uint64_t>() : ordinals(m_columns[t], term, tied);
        if (stopped())
            return {};
        if (term.desc) {
            for (const std::uint32_t r : tied)
                ordinal[r] = ~ordinal[r];
        }
        m_columns[t] = Column();
        m_texts[t].distinct = Distinct();
        m_texts[t].keys = {};
        workGoesOn();
        if (t == 0) {
            orderBy(order, ordinal);
        } else {
            // The runs apart from each other: a long list's in a few shares
            // of about as many rows, on threads of their own.
            const auto sortRuns = [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i)
                    std::stable_sort(order.begin() + ptrdiff_t(runs[i].first), order.begin() + ptrdiff_t(runs[i].second),
                                     [&](std::uint32_t a, std::uint32_t b) { return ordinal[a] < ordinal[b]; });
            };
            const size_t shares = sharesOf(tied.size(), 100000);
            std::vector<std::function<void()>> jobs;
            size_t first = 0;
            size_t rowsSoFar = 0;
            for (size_t i = 0; i < runs.size(); ++i) {
                rowsSoFar += runs[i].second - runs[i].first;
                if (jobs.size() + 1 < shares && rowsSoFar * shares >= tied.size() * (jobs.size() + 1)) {
                    jobs.emplace_back([&, first, last = i + 1] { sortRuns(first, last); });
                    first = i + 1;
                }
            }
            jobs.emplace_back([&, first] { sortRuns(first, runs.size()); });
            sideBySide(jobs);
        }
        runs = tiedRuns(order, runs, ordinal);
        runs.insert(runs.end(), same.begin(), same.end());
        tied.clear();
        for (const auto &[begin, end] : runs)
            tied.insert(tied.end(), order.begin() + ptrdiff_t(begin), order.begin() + ptrdiff_t(end));
    }
    m_columns.clear();
    std::vector<qint64> out = keysOf(order, nullKey);
    m_keys = {};
    m_nullKeys = {};
    if (placesRows)
        *placesRows = std::move(order);
    return out;
}

int KeySorter::compareTexts(const Texts &given, Collation collation, std::uint32_t a, bool blobA, std::uint32_t b, bool blobB)
{
    const Distinct &texts = given.distinct;
    if (blobA != blobB)
        return blobA ? 1 : -1;
    if (blobA || collation == Collation::Binary)
        return compareBytes(texts.at(a), texts.at(b));
    if (collation == Collation::NoCase)
        return compareNoCase(texts.at(a), texts.at(b));
    return compareText(given.asCollated(texts.at(a)), given.asCollated(texts.at(b)));
}

namespace {
// Nulls, then numbers, texts, blobs.
int kindClass(std::uint8_t kind)
{
    return kind == 0 ? 0 : kind <= 2 ? 1 : kind - 1;
}
} // namespace

int KeySorter::compareValues(const Column &c, const SortTerm &term, std::uint32_t a, std::uint32_t b) const
{
    const int ka = kindClass(c.kind[a]);
    const int kb = kindClass(c.kind[b]);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    if (ka == 0)
        return 0;
    if (ka == 1)
        return compareNumbers(c.kind[a], c.value[a], c.kind[b], c.value[b]);
    const auto ia = std::uint32_t(c.value[a]);
    const auto ib = std::uint32_t(c.value[b]);
    return ia == ib ? 0 : compareTexts(*c.texts, term.collation, ia, ka == 3, ib, kb == 3);
}

std::vector<qint64> KeySorter::firstKeys(size_t n, qint64 nullKey)
{
    for (Column &c : m_columns)
        c.solve();
    std::vector<std::uint32_t> all(static_cast<size_t>(rows()));
    std::iota(all.begin(), all.end(), 0u);
    return keysOf(firstOf(std::move(all), 0, n), nullKey);
}

std::vector<qint64> KeySorter::keysOf(const std::vector<std::uint32_t> &rows, qint64 nullKey) const
{
    std::vector<qint64> out;
    out.reserve(rows.size() * size_t(m_keyTerms));
    const size_t w = size_t(m_keyTerms);
    for (const std::uint32_t r : rows) {
        for (size_t j = 0; j < w; ++j)
            out.push_back(m_nullKeys[r * w + j] ? nullKey : m_keys[r * w + j]);
    }
    return out;
}

std::vector<qint64> KeySorter::keysAsAdded(qint64 nullKey) const
{
    std::vector<qint64> out(m_keys.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = m_nullKeys[i] ? nullKey : m_keys[i];
    return out;
}

// The first n of `rows` in the order of the terms from `term` on, in that
// order: the rows before the n-th by this term, sorted, then the first of
// those tied with it, by the next term.
std::vector<std::uint32_t> KeySorter::firstOf(std::vector<std::uint32_t> rows, size_t term, size_t n) const
{
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        for (size_t t = term; t < size_t(m_terms.size()); ++t) {
            const int r = compareValues(m_columns[t], m_terms[qsizetype(t)], a, b);
            if (r != 0)
                return m_terms[qsizetype(t)].desc ? r > 0 : r < 0;
        }
        return false;
    };
    if (rows.size() <= 1024 || term == size_t(m_terms.size())) {
        const size_t k = std::min(n, rows.size());
        std::partial_sort(rows.begin(), rows.begin() + ptrdiff_t(k), rows.end(), before);
        rows.resize(k);
        return rows;
    }
    const Column &c = m_columns[term];
    const SortTerm &sort = m_terms[qsizetype(term)];
    // This term's kinds in the order, each wholly before the next.
    std::array<std::vector<std::uint32_t>, 4> ofClass;
    for (const std::uint32_t r : rows)
        ofClass[size_t(kindClass(c.kind[r]))].push_back(r);
    rows = {};
    std::vector<std::uint32_t> ahead; // before the n-th by this term
    std::vector<std::uint32_t> tied;  // tied with it
    for (int i = 0; i < 4 && ahead.size() < n && tied.empty(); ++i) {
        const int k = sort.desc ? 3 - i : i;
        std::vector<std::uint32_t> &of = ofClass[size_t(k)];
        const size_t need = n - ahead.size();
        if (of.size() <= need) {
            ahead.insert(ahead.end(), of.begin(), of.end());
        } else if (k == 0) {
            tied = std::move(of);
        } else if (k == 1) {
            const auto first = [&](std::uint32_t a, std::uint32_t b) {
                const int r = compareNumbers(c.kind[a], c.value[a], c.kind[b], c.value[b]);
                return sort.desc ? r > 0 : r < 0;
            };
            std::nth_element(of.begin(), of.begin() + ptrdiff_t(need - 1), of.end(), first);
            const std::uint32_t nth = of[need - 1];
            for (const std::uint32_t r : of)
                (first(r, nth) ? ahead : first(nth, r) ? rows : tied).push_back(r);
        } else {
            // The first `need` distinct texts, each compared once, a share
            // of them on each of a few threads: the last of them is the
            // n-th row's.
            const bool blob = k == 3;
            const Distinct &texts = c.texts->distinct;
            const auto first = [&](std::uint32_t a, std::uint32_t b) {
                const int r = compareTexts(*c.texts, sort.collation, a, blob, b, blob);
                return sort.desc ? r > 0 : r < 0;
            };
            std::vector<std::uint8_t> held(texts.size(), 0);
            std::vector<std::uint32_t> distinct;
            for (const std::uint32_t r : of) {
                const auto id = size_t(c.value[r]);
                if (!std::exchange(held[id], 1))
                    distinct.push_back(std::uint32_t(id));
            }
            const size_t threads = sharesOf(distinct.size(), 20000);
            std::vector<std::vector<std::uint32_t>> firsts(threads);
            std::vector<std::function<void()>> shares;
            for (size_t t = 0; t < threads; ++t) {
                shares.emplace_back([&, t] {
                    std::vector<std::uint32_t> &heap = firsts[t];
                    for (size_t i = distinct.size() * t / threads; i < distinct.size() * (t + 1) / threads; ++i) {
                        if (heap.size() < need) {
                            heap.push_back(distinct[i]);
                            std::push_heap(heap.begin(), heap.end(), first);
                        } else if (first(distinct[i], heap.front())) {
                            std::pop_heap(heap.begin(), heap.end(), first);
                            heap.back() = distinct[i];
                            std::push_heap(heap.begin(), heap.end(), first);
                        }
                    }
                });
            }
            sideBySide(shares);
            std::vector<std::uint32_t> chosen;
            for (const std::vector<std::uint32_t> &f : firsts)
                chosen.insert(chosen.end(), f.begin(), f.end());
            std::sort(chosen.begin(), chosen.end(), first);
            // The n-th row's text: the first whose rows and those before
            // them are `need`.
            std::unordered_map<std::uint32_t, size_t> rowsOf;
            for (const std::uint32_t id : chosen)
                rowsOf[id] = 0;
            for (const std::uint32_t r : of) {
                const auto it = rowsOf.find(std::uint32_t(c.value[r]));
                if (it != rowsOf.end())
                    ++it->second;
            }
            std::uint32_t nth = chosen.back();
            for (size_t i = 0, sum = 0; i < chosen.size(); ++i) {
                sum += rowsOf[chosen[i]];
                if (sum >= need) {
                    nth = chosen[i];
                    break;
                }
            }
            // 1: a text before the n-th row's; 2: one equal to it. Other
            // texts than its own may be: under NOCASE, and under ptbr those
            // the engine reads as one (malformed UTF-8), any of them left
            // out of the first `need`.
            std::fill(held.begin(), held.end(), 0);
            for (const std::uint32_t id : chosen)
                held[id] = first(id, nth) ? 1 : first(nth, id) ? 0 : 2;
            if (!blob && sort.collation != Collation::Binary) {
                const QString nthText = c.texts->asCollated(texts.at(nth));
                std::vector<std::function<void()>> scans;
                for (size_t t = 0; t < threads; ++t) {
                    scans.emplace_back([&, t] {
                        for (size_t i = distinct.size() * t / threads; i < distinct.size() * (t + 1) / threads; ++i) {
                            const std::uint32_t id = distinct[i];
                            // ptbr holds two texts equal only when the engine hands it the same one.
                            if (sort.collation == Collation::NoCase ? compareNoCase(texts.at(id), texts.at(nth)) == 0
                                                                    : c.texts->asCollated(texts.at(id)) == nthText)
                                held[id] = 2;
                        }
                    });
                }
                sideBySide(scans);
            }
            for (const std::uint32_t r : of) {
                const std::uint8_t h = held[size_t(c.value[r])];
                if (h)
                    (h == 1 ? ahead : tied).push_back(r);
            }
        }
    }
    std::sort(ahead.begin(), ahead.end(), before);
    if (ahead.size() < n && !tied.empty()) {
        const std::vector<std::uint32_t> rest = firstOf(std::move(tied), term + 1, n - ahead.size());
        ahead.insert(ahead.end(), rest.begin(), rest.end());
    }
    return ahead;
}

} // namespace db
