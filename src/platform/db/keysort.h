#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <string_view>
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
    KeySorter(QList<SortTerm> terms, int keyTerms);
    // The current row of st: its terms' values from column `first` on, in
    // the terms' order; the last keyTerms of them are the row's keys.
    void add(const Statement &st, int first);
    qsizetype rows() const { return qsizetype(m_keys.size() / size_t(m_keyTerms)); }
    // The rows' keys in the order; the sorter is spent. With `order`, also
    // each place's row as added (0 for the first added).
    std::vector<qint64> sortedKeys(qint64 nullKey, std::vector<std::uint32_t> *order = nullptr);

private:
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    // The distinct texts and blobs of a column, back to back in one
    // buffer, found by an open-addressed table of their ids: a list's
    // hundreds of thousands of names cost no allocation each.
    class Distinct {
    public:
        std::uint32_t idOf(std::string_view v, bool blob);
        std::string_view at(std::uint32_t id) const
        {
            return {m_bytes.data() + m_start[id], size_t(m_start[id + 1] - m_start[id])};
        }
        size_t size() const { return m_start.size() - 1; }

    private:
        void grow();
        std::vector<char> m_bytes;
        std::vector<std::uint64_t> m_start{0};
        std::vector<std::uint8_t> m_blob;
        std::vector<std::uint32_t> m_slots; // id + 1; 0: empty
        std::vector<std::uint32_t> m_hashes; // each slot's hash
    };
    struct Column {
        std::vector<std::uint8_t> kind;
        std::vector<qint64> value; // an integer, a real's bits, or a text's id
        Distinct texts;            // texts and blobs, by id
        std::uint32_t lastId = 0;  // the text the row before held
    };
    std::vector<std::uint64_t> ordinals(const Column &c, const SortTerm &term, const std::vector<std::uint32_t> &rows) const;

    QList<SortTerm> m_terms;
    int m_keyTerms;
    std::vector<Column> m_columns;
    std::vector<qint64> m_keys;
    std::vector<std::uint8_t> m_nullKeys;
};

} // namespace db
