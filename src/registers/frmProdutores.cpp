/*
 * Lists the producers and guards their deletion. The constructor adds a legend of commission
 * types, registers the queries that block deletion, then reads the list, falling back through
 * wl_inibe to a query without commission columns when the first read fails. That flag then steers
 * fonte and ajustaGrade here and hides the commission box of the insert and edit dialog. Deletion
 * is checked by podeExcluir: first the brokerage's own row, then the base class.
 */
#include "frmProdutores.h"

#include "common/rotinas.h"
#include "frmAlteraProdutor.h"
#include "frmIncluiProdutor.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

frmProdutores::frmProdutores(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmProdutores"), QStringLiteral("Produtores"),
                             QStringLiteral("111"), QStringLiteral("dbgProdutores"),
                             QStringLiteral("dtaProdutores"), QStringLiteral("Novo Produtor"),
                             QStringLiteral("Alterar"), QStringLiteral("Excluir Produtor")})
{
    auto *fraLegendas = new QGroupBox(QStringLiteral(" Legenda de Tipos "), this);
    fraLegendas->setObjectName(QStringLiteral("fraLegendas"));
    auto *legendas = new QVBoxLayout(fraLegendas);
    legendas->addWidget(new QLabel(QStringLiteral("1 = % de Comissão sobre 100% da comissão a receber"), fraLegendas));
    legendas->addWidget(new QLabel(QStringLiteral("2 = % de Comissão sobre a comissão trabalhada"), fraLegendas));
    // Inserted before the last item of the base layout, not after it.
    m_corpo->insertWidget(m_corpo->count() - 1, fraLegendas);

    db::DataControl *dtaSeguros = novaGuarda(QStringLiteral("dtaSeguros"));
    db::DataControl *dtaComissoes = novaGuarda(QStringLiteral("dtaComissoes"));
    guarda(dtaSeguros, QStringLiteral("select produtor from seguros where produtor = ?"),
           QStringLiteral("Produtor não pode ser excluído pois possui seguros cadastrados."));
    // dtaComissoes serves two queries, for commissions and for production postings, each with its
    // own message.
    guarda(dtaComissoes, QStringLiteral("select codprodutor from comissoes where codprodutor = ?"),
           QStringLiteral("Produtor não pode ser excluido pois possui comissões cadastradas."));
    guarda(dtaComissoes, QStringLiteral("select codprodutor from cabproducao where codprodutor = ?"),
           QStringLiteral("Produtor não pode ser excluido pois possui lançamentos de produção cadastrados."));

    m_grade->setColumnCentred(3);
    m_grade->setColumnCentred(4);

    // A data file of an older structure has no commission columns: the
    // register then goes on without them, silently.
    QString erro;
    // If abreControles fails, le is not tried here. wl_inibe must be set before the second le,
    // because fonte then no longer names tipocomissao and porcomissao; only when that read fails
    // too is an error shown.
    if (!abreControles(&erro) || !le()) {
        wl_inibe = true;
        fraLegendas->hide();
        if (!le())
            ui::erroLeitura(this, erro.isEmpty() ? m_dados->lastError() : erro);
    }
}

// The aliases are used as field names elsewhere: perguntaExclusao and DialogoProdutor read Nome do
// Produtor, and the dialog also reads Nome para Recibo, Tipo and Percentual. The trailing *
// supplies corretora, pessoa, cpf and cnpj.
QString frmProdutores::fonte() const
{
    if (wl_inibe)
        return QStringLiteral(
            "select nome as [Nome do Produtor],nomecompleto as [Nome para Recibo],"
            "case when pessoa='F' then cpf else cnpj end as [CPF/CNPJ],* from produtores "
            "order by nome collate ptbr");
    return QStringLiteral(
        "select nome as [Nome do Produtor],nomecompleto as [Nome para Recibo],"
        "case when pessoa='F' then cpf else cnpj end as [CPF/CNPJ],tipocomissao as Tipo,"
        "porcomissao as Percentual,* from produtores order by nome collate ptbr");
}

std::unique_ptr<QDialog> frmProdutores::inclusao() { return std::make_unique<frmIncluiProdutor>(this); }
std::unique_ptr<QDialog> frmProdutores::alteracao() { return std::make_unique<frmAlteraProdutor>(this); }

// Widths go in units of 15 to the pixel, with 12 pixels of margin: a CNPJ 110 pixels wide gives
// (110 + 12) * 15 = 1830, while one of 90 gives 1530 and the floor of 1700 holds.
void frmProdutores::ajustaGrade()
{
    // The table's own columns that "*" brings stay hidden. A CNPJ is shown
    // whole even where the font is wider than the column was made for.
    const int documento = qMax(1700, (m_grade->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 12) * 15);
    if (wl_inibe)
        larguras({3000, 3900, documento});
    else
        larguras({3000, 3900, documento, -1, -1});
    // Short names show whole (the brokerage's own is its name's first 25
    // characters, wider than the column in capitals).
    m_grade->widenToContents({0, 1});
}

bool frmProdutores::podeExcluir()
{
    if (m_dados->text(QStringLiteral("corretora")) == QLatin1String("1")) {
        Rotinas::mensagem_aviso(QStringLiteral("Corretora não pode ser excluída."));
        return false;
    }
    return ListaRegistro::podeExcluir();
}

QString frmProdutores::perguntaExclusao() const
{
    return QStringLiteral("Pode excluir produtor ") + m_dados->text(QStringLiteral("Nome do Produtor"))
        + QStringLiteral(" ?");
}
