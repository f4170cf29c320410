#pragma once
#include "platform/db/datacontrol.h"
#include "ui.h"

#include <QStringList>
#include <QVariantList>

namespace ui {

// Whether the boxes beside a list may describe its current row: there is
// one, and it is not a row another station deleted. Of that row the grid
// says "#Excluído", and no box says anything else.
inline bool linhaPresente(const db::DataControl &lista)
{
    return !lista.bof() && !lista.eof() && !lista.isGone(lista.absolutePosition());
}

// Whether an action may go to the list's current row, asked of the file
// before any question or dialog: the list may not have followed another
// station's save yet. A row deleted there, or taken out of the list's
// condition (made active, inactive, received...), is said so and `releia`
// reads the list again; a file that cannot be read says nothing of the
// row: the read's failure is said (a wait given up, nothing), and nothing
// is done.
bool linhaNoArquivo(QWidget *parent, db::DataControl &lista, const std::function<void()> &releia);

// The selection a list window shows (its filter, order option, the
// condition its printout reads), held in one place with the list, so what
// prints, totals or makes a receipt is what the rows on screen were read
// from. A "Consulta" read whole replaces it whole; one cancelled or failed
// keeps it whole, as the list put back keeps its rows, count and totals.
template <typename Selecao>
class ListaMostrada {
public:
    // Reads the rows of `nova` into `lista` (its select, its values, the
    // totals read with its count) under leLista. True when read whole:
    // `nova` is then the selection shown.
    bool le(QWidget *parent, db::DataControl *lista, const Selecao &nova, const QString &fonte,
            const QVariantList &valores, const QStringList &totais = {})
    {
        lista->setRecordSource(fonte, valores);
        lista->setTotals(totais);
        if (!leLista(parent, lista))
            return false;
        m_mostrada = nova;
        return true;
    }

    const Selecao &mostrada() const { return m_mostrada; }
    // Before the first read: what the window opens showing.
    void inicia(const Selecao &inicial) { m_mostrada = inicial; }

private:
    Selecao m_mostrada;
};

} // namespace ui
