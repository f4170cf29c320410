#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <string_view>
#include <unordered_map>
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
    struct Column {
        std::vector<std::uint8_t> kind;
        std::vector<qint64> value; // an integer, a real's bits, or a text's id
        std::vector<QByteArray> texts;   // distinct texts and blobs, by id
        std::unordered_map<std::string_view, std::uint32_t> ids;
        std::unordered_map<std::string_view, std::uint32_t> blobIds;
        std::string_view last; // the text the row before held
    };
    std::vector<std::uint64_t> ordinals(Column &c, const SortTerm &term, qsizetype rows) const;

    QList<SortTerm> m_terms;
    int m_keyTerms;
    std::vector<Column> m_columns;
    std::vector<qint64> m_keys;
    std::vector<std::uint8_t> m_nullKeys;
};

} // namespace db
