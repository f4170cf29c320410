/*
 * Takes a snapshot of another window's current policy, posting and instalment by looking up its
 * data controls and text widgets by object name. Whatever is not found, or has no current row,
 * leaves its fields at their defaults. The caller therefore gets zeros and empty strings instead
 * of an error, and renaming a control in that window silently empties its fields here.
 */
#include "seguro_atual.h"

#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const db::DataControl *controle(const QWidget *janela, const char *nome)
{
    const auto *d = janela ? janela->findChild<db::DataControl *>(QString::fromLatin1(nome)) : nullptr;
    // A control without rows, or moved past either end, counts as absent, so no field is read
    // without a current row.
    return d && d->recordCount() > 0 && !d->eof() && !d->bof() ? d : nullptr;
}

QString texto(const QWidget *janela, const char *nome)
{
    if (!janela)
        return {};
    // A label is tried before a line edit, so the window may show the value in either kind.
    if (const auto *l = janela->findChild<QLabel *>(QString::fromLatin1(nome)))
        return l->text();
    if (const auto *e = janela->findChild<QLineEdit *>(QString::fromLatin1(nome)))
        return e->text();
    return {};
}

} // namespace

SeguroAtual seguro_do_chamador(const QWidget *frmSeguros)
{
    SeguroAtual s;
    if (const db::DataControl *d = controle(frmSeguros, "dtaSeguros")) {
        s.codseguro = d->value(QStringLiteral("codigo")).toLongLong();
        s.ramo = d->value(QStringLiteral("ramo")).toInt();
        s.produtor = d->value(QStringLiteral("produtor")).toLongLong();
        s.descricao = d->text(QStringLiteral("modelo"));
        s.seguradora = d->value(QStringLiteral("seguradora")).toLongLong();
    }
    s.cliente = texto(frmSeguros, "lblCliente");
    s.nomeProdutor = texto(frmSeguros, "txtProdutor");
    s.inicio = texto(frmSeguros, "txtinicio");
    if (const db::DataControl *d = controle(frmSeguros, "dtaCabproducao"))
        s.chave = d->value(QStringLiteral("chave")).toLongLong();
    if (const db::DataControl *d = controle(frmSeguros, "dtaParcelas")) {
        s.nparcela = d->value(QStringLiteral("nparcela")).toInt();
        s.numero = d->text(QStringLiteral("Nº"));
        s.vencimento = d->text(QStringLiteral("Vencimento"));
        s.valor = d->text(QStringLiteral("Parcela"));
        s.forma = d->text(QStringLiteral("Forma de Pagamento"));
        s.status = d->text(QStringLiteral("Status"));
    }
    return s;
}
