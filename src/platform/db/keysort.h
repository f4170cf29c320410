#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "grown.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace db {

class Statement;

// How an order term compares texts: the engine's own BINARY and NOCASE, or
// the program's "ptbr".
enum class Collation { Binary, NoCase, PtBr };

// The collation an order term names ("nome collate ptbr"); Binary when none.
Collation termCollation(const QString &term);

struct SortTerm {
    bool desc = false;
    Collation collation = Collation::Binary;
};

// A list's rows, read in one pass in no order (so the file's read lock is
// held only for the pass), put in the order an "order by" of these terms
// gives: Nulls first, then numbers, texts by their collation, blobs. The
// engine's sorter would hold the lock for the whole sort, and compares each
// pair of names with the collator; here each distinct text gets its
// collation key once.
class KeySorter {
public:
    // A file keeping its texts in UTF-16 has them compared as the engine
    // compares them: BINARY by the bytes stored, the others in UTF-8.
    KeySorter(QList<SortTerm> terms, int keyTerms, bool textsInUtf8 = true);
    // A sorter of the same terms for another reader of the same pass, on a
    // thread of its own: both give each distinct text one id, so their rows
    // come together by id alone (absorb).
    KeySorter(const KeySorter &sharing, bool textsInUtf8);
    // The current row of st: its terms' values from column `first` on, in
    // the terms' order; the last keyTerms of them are the row's keys.
    void add(const Statement &st, int first);
    qsizetype rows() const { return qsizetype(m_keys.size() / size_t(m_keyTerms)); }
    // The rows of sorters sharing this one's texts, after these, one
    // sorter after the other; they are spent.
    void absorb(const std::vector<KeySorter *> &others);
    // The keys of the first n rows in the order, the others left unsorted
    // (a list's first page, shown while the rest is sorted).
    std::vector<qint64> firstKeys(size_t n, qint64 nullKey);
    // The sort gives up (and sortedKeys gives no key) once *stop is set:
    // a list closed or read again while its keys are sorted.
    void stopWhen(const std::atomic<bool> *stop) { m_stop = stop; }
    // The rows' keys in the order; the sorter is spent. With `order`, also
    // each place's row as added (0 for the first added).
    std::vector<qint64> sortedKeys(qint64 nullKey, std::vector<std::uint32_t> *order = nullptr);
    // The rows' keys as added, unsorted.
    std::vector<qint64> keysAsAdded(qint64 nullKey) const;

private:
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    // Where each of the values kept back to back starts, the first at 0.
    static Grown<std::uint64_t> startsAtZero()
    {
        Grown<std::uint64_t> g;
        g.push_back(0);
        return g;
    }
    // The distinct texts and blobs of a column, back to back in one
    // buffer, found by an open-addressed table of their ids: a list's
    // hundreds of thousands of names cost no allocation each.
    class Distinct {
    public:
        // A text met in a row, kept until its batch is looked up.
        struct Met {
            std::uint32_t at; // in the batch's bytes
            std::uint32_t size;
            bool blob;
        };
        // The ids of a batch of texts. The table is far larger than the
        // processor's cache: the batch's slots are fetched from memory
        // together, not one wait after another.
        std::vector<std::uint32_t> idsOf(const std::vector<Met> &met, const char *bytes);
        std::string_view at(std::uint32_t id) const
        {
            return {m_bytes.data() + m_start[id], size_t(m_start[id + 1] - m_start[id])};
        }
        size_t size() const { return m_start.size() - 1; }

    private:
        struct Slot {
            std::uint32_t hash;
            std::uint32_t id; // id + 1, the top bit set for a blob; 0: empty
        };
        std::uint32_t idOf(std::string_view v, bool blob, std::uint32_t hash);
        void grow(size_t wanted);
        Grown<char> m_bytes;
        Grown<std::uint64_t> m_start = startsAtZero();
        std::vector<Slot> m_slots;
    };
    // Texts' collation keys back to back, each found by its place; the
    // first eight bytes of each also as a number of their own, which tells
    // most pairs apart without reaching the bytes.
    class SortKeys {
    public:
        void add(QStringView text);
        size_t size() const { return m_head.size(); }
        std::uint64_t head(size_t i) const { return m_head[i]; }
        std::string_view at(size_t i) const
        {
            return {m_bytes.data() + m_start[i], size_t(m_start[i + 1] - m_start[i])};
        }

    private:
        Grown<char> m_bytes;
        Grown<std::uint64_t> m_start = startsAtZero();
        Grown<std::uint64_t> m_head;
    };
    // A column's texts and blobs, by id, for the sorters that share them.
    struct Texts {
        std::mutex lock;
        Distinct distinct;
        // The first term's names get their collation keys on a thread of
        // their own while the rows are still read (by id; the ones not
        // keyed by the sort are keyed then).
        bool keyedWhileRead = false;
        SortKeys keys;
        // A ptbr column of a file keeping its texts in UTF-16: its texts
        // kept as the engine hands them to the collation, not in UTF-8,
        // which would make noncharacters and lone surrogates U+FFFD.
        bool utf16 = false;
        // A text as the ptbr collation is handed it.
        QString asCollated(std::string_view text) const;
        class Keyer;
        std::unique_ptr<Keyer> keyer; // last: it stops before the texts go
        ~Texts();
    };
    struct Column {
        Grown<std::uint8_t> kind;
        // An integer, a real's bits, or a text's id; from row firstUnsolved
        // on, a text's place in `met` until its batch is looked up.
        Grown<qint64> value;
        Texts *texts = nullptr;
        // The texts met since the last batch; a row holding the text of the
        // row before (a client's rows) shares its place.
        std::vector<Distinct::Met> met;
        std::vector<char> metBytes;
        size_t firstUnsolved = 0;
        void solve();
    };
    std::vector<std::uint64_t> ordinals(const Column &c, const SortTerm &term, const std::vector<std::uint32_t> &rows) const;
    // The first n of `rows` in the order of the terms from `term` on.
    std::vector<std::uint32_t> firstOf(std::vector<std::uint32_t> rows, size_t term, size_t n) const;
    // The keys of these rows, one row's after the other's.
    std::vector<qint64> keysOf(const std::vector<std::uint32_t> &rows, qint64 nullKey) const;
    // Two rows' values of one term as the order compares them, the term's
    // direction aside.
    int compareValues(const Column &c, const SortTerm &term, std::uint32_t a, std::uint32_t b) const;
    // Two distinct texts (or blobs) of a column as the order compares them.
    static int compareTexts(const Texts &texts, Collation collation, std::uint32_t a, bool blobA, std::uint32_t b, bool blobB);

    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    QList<SortTerm> m_terms;
    const std::atomic<bool> *m_stop = nullptr;
    int m_keyTerms;
    bool m_textsInUtf8;
    std::shared_ptr<Texts[]> m_texts;
    std::vector<Column> m_columns;
    Grown<qint64> m_keys;
    Grown<std::uint8_t> m_nullKeys;
};

} // namespace db
