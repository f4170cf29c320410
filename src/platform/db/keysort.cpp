#include "keysort.h"

#include "database.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <numeric>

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

KeySorter::KeySorter(QList<SortTerm> terms, int keyTerms)
    : m_terms(std::move(terms)), m_keyTerms(keyTerms), m_columns(size_t(m_terms.size()))
{
}

void KeySorter::add(const Statement &st, int first)
{
    const int n = int(m_terms.size());
    for (int t = 0; t < n; ++t) {
        Column &c = m_columns[size_t(t)];
        const int col = first + t;
        switch (st.type(col)) {
        case SQLITE_INTEGER:
            c.kind.push_back(Integer);
            c.value.push_back(st.integer(col));
            break;
        case SQLITE_FLOAT: {
            const double d = st.real(col);
            qint64 bits = 0;
            std::memcpy(&bits, &d, sizeof d);
            c.kind.push_back(Real);
            c.value.push_back(bits);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = st.type(col) == SQLITE_TEXT;
            const QByteArrayView b = st.bytes(col);
            const std::string_view v(b.data() ? b.data() : "", size_t(b.size()));
            // Texts and blobs never share an id.
            auto &ids = text ? c.ids : c.blobIds;
            // The row before often holds the same text (a client's rows).
            if (text && !c.kind.empty() && c.kind.back() == Text && c.last == v) {
                c.kind.push_back(Text);
                c.value.push_back(c.value.back());
                break;
            }
            auto it = ids.find(v);
            std::uint32_t id = 0;
            if (it != ids.end()) {
                id = it->second;
            } else {
                id = std::uint32_t(c.texts.size());
                c.texts.push_back(QByteArray(v.data(), qsizetype(v.size())));
                const QByteArray &kept = c.texts.back();
                ids.emplace(std::string_view(kept.constData(), size_t(kept.size())), id);
            }
            c.kind.push_back(text ? Text : Blob);
            c.value.push_back(id);
            if (text)
                c.last = std::string_view(c.texts[id].constData(), size_t(c.texts[id].size()));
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
            m_keys.push_back(isNull ? 0 : st.integer(col));
        }
    }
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

int compareBytes(const QByteArray &a, const QByteArray &b)
{
    const int r = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return r != 0 ? r : (a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0));
}

// The engine's NOCASE: ASCII letters folded, nothing else.
int compareNoCase(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        const auto x = static_cast<unsigned char>(fold(a[i]));
        const auto y = static_cast<unsigned char>(fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
} // namespace

// Each row's value for the term as a number whose order is the term's
// order: a column of whole numbers is its own (its sign bit flipped);
// any other has each row's rank among the distinct values, in the engine's
// order of kinds: Null, numbers, texts, blobs.
std::vector<std::uint64_t> KeySorter::ordinals(Column &c, const SortTerm &term, qsizetype rows) const
{
    std::vector<std::uint64_t> out(static_cast<size_t>(rows), 0);
    const bool whole = std::all_of(c.kind.begin(), c.kind.end(), [](std::uint8_t k) { return k == Integer; });
    if (whole) {
        for (qsizetype r = 0; r < rows; ++r)
            out[size_t(r)] = std::uint64_t(c.value[size_t(r)]) ^ (std::uint64_t(1) << 63);
        return out;
    }
    // Numbers: the distinct values in order.
    std::vector<std::uint32_t> numbers;
    for (qsizetype r = 0; r < rows; ++r) {
        if (c.kind[size_t(r)] == Integer || c.kind[size_t(r)] == Real)
            numbers.push_back(std::uint32_t(r));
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
    // Texts, then blobs: each distinct one ranked once.
    const size_t distinct = c.texts.size();
    std::vector<std::uint8_t> isBlob(distinct, 0);
    for (qsizetype r = 0; r < rows; ++r) {
        if (c.kind[size_t(r)] == Blob)
            isBlob[size_t(c.value[size_t(r)])] = 1;
    }
    std::vector<std::uint32_t> order(distinct);
    std::iota(order.begin(), order.end(), 0);
    std::vector<QCollatorSortKey> keys;
    if (term.collation == Collation::PtBr) {
        keys.reserve(distinct);
        for (size_t i = 0; i < distinct; ++i) {
            if ((i & 0x3ff) == 0)
                workGoesOn();
            keys.push_back(textSortKey(isBlob[i] ? QString() : QString::fromUtf8(c.texts[i])));
        }
    }
    std::uint32_t compared = 0;
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        // Seconds of comparing names: the progress shows meanwhile.
        if ((++compared & 0xfff) == 0)
            workGoesOn();
        if (isBlob[a] != isBlob[b])
            return isBlob[a] ? 1 : -1;
        if (isBlob[a] || term.collation == Collation::Binary)
            return compareBytes(c.texts[a], c.texts[b]);
        if (term.collation == Collation::NoCase)
            return compareNoCase(c.texts[a], c.texts[b]);
        const int k = keys[a].compare(keys[b]);
        if (k != 0)
            return k;
        return compareText(QString::fromUtf8(c.texts[a]), QString::fromUtf8(c.texts[b]));
    };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    std::vector<std::uint64_t> textRank(distinct, 0);
    for (size_t i = 0; i < distinct; ++i) {
        if (i == 0 || compare(order[i - 1], order[i]) != 0)
            ++rank;
        textRank[order[i]] = rank;
    }
    for (qsizetype r = 0; r < rows; ++r) {
        if (c.kind[size_t(r)] == Text || c.kind[size_t(r)] == Blob)
            out[size_t(r)] = textRank[size_t(c.value[size_t(r)])];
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
} // namespace

std::vector<qint64> KeySorter::sortedKeys(qint64 nullKey, std::vector<std::uint32_t> *placesRows)
{
    const size_t n = size_t(rows());
    const size_t terms = size_t(m_terms.size());
    // Each term's ordinals, flipped where the term goes down.
    std::vector<std::vector<std::uint64_t>> ordinals(terms);
    for (size_t t = 0; t < terms; ++t) {
        workGoesOn();
        Column &c = m_columns[t];
        ordinals[t] = this->ordinals(c, m_terms[qsizetype(t)], qsizetype(n));
        if (m_terms[qsizetype(t)].desc) {
            for (std::uint64_t &o : ordinals[t])
                o = ~o;
        }
        c = Column();
    }
    // From the last term to the first, each a stable pass: the order of
    // the terms after it holds among its equal values.
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    for (size_t t = terms; t-- > 0;) {
        workGoesOn();
        orderBy(order, ordinals[t]);
    }
    ordinals = {};
    std::vector<qint64> out;
    out.reserve(m_keys.size());
    const size_t w = size_t(m_keyTerms);
    for (const std::uint32_t r : order) {
        for (size_t j = 0; j < w; ++j)
            out.push_back(m_nullKeys[r * w + j] ? nullKey : m_keys[r * w + j]);
    }
    m_keys = {};
    m_nullKeys = {};
    if (placesRows)
        *placesRows = std::move(order);
    return out;
}

} // namespace db
