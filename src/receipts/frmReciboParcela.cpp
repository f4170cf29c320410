/*
 * Lets the user choose one instalment of a posting, correct the amount and the payment data, and
 * print a receipt for it. The constructor loads the postings and the policy before it builds the
 * widgets; the base class's OK button then hands the instalments to mostra_parcelas, which fills
 * the lists and shows the frame. The instalment lists run in parallel, row for row, and so do the
 * two payment form lists. When printing, pode_imprimir must come before imprime_recibo, because it
 * sets the amount and the issuer that the page uses.
 */
#include "frmReciboParcela.h"

#include "common/limites.h"
#include "common/listas_vazias.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/money/money.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/numberboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

frmReciboParcela::frmReciboParcela(QWidget *parent)
    : ReciboDeParcelas(parent, QStringLiteral("frmReciboParcela"), QStringLiteral("Recibo de Pagamento de Parcela"),
                       QStringLiteral("772"))
{
    // When either load fails, the user has been told, wl_fecha is set and no further widget is
    // built. The opener tests wl_fecha and does not show such a window.
    if (!carrega_lancamentos() || !carrega_seguro())
        return;
    lblCliente = new QLabel(seguro.dnome, this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    m_layout->addWidget(lblCliente);
    monta_seguro(QStringLiteral("txtApolice"), QStringLiteral("Número da Apólice"), 30, recibos::numero_apolice(seguro));
    m_layout->addLayout(monta_lancamentos());

    fraParcelas = new QGroupBox(QStringLiteral(" Parcela a Pagar "), this);
    fraParcelas->setObjectName(QStringLiteral("fraParcelas"));
    auto *g = new QGridLayout(fraParcelas);
    // The combos made with oculto are not placed in the grid: they are data columns, whose row n
    // belongs to row n of the visible combo.
    auto combo = [this](const QString &nome, bool oculto) {
        auto *c = new QComboBox(fraParcelas);
        c->setObjectName(nome);
        if (oculto)
            c->hide();
        return c;
    };
    cmbParcela = combo(QStringLiteral("cmbParcela"), false);
    cmbNparcela = combo(QStringLiteral("cmbNparcela"), true);
    cmbValor = combo(QStringLiteral("cmbValor"), true);
    cmbCParcela = combo(QStringLiteral("cmbCParcela"), true);
    cmbForma = combo(QStringLiteral("cmbForma"), false);
    listas::avisa_quando_vazia(cmbForma, listas::Cadastro::FormasPagamento);
    cmbCforma = combo(QStringLiteral("cmbCforma"), true);
    auto caixa = [this](const QString &nome, int largura) {
        auto *c = new QLineEdit(fraParcelas);
        c->setObjectName(nome);
        widgets::maxChars(c, largura);
        return c;
    };
    mskValParcela = new widgets::AmountBox(fraParcelas, QStringLiteral("Valor Pago"), 2, true);
    mskValParcela->setObjectName(QStringLiteral("mskValParcela"));
    txtBanco = caixa(QStringLiteral("txtBanco"), 3);
    txtAgencia = caixa(QStringLiteral("txtAgencia"), 6);
    txtConta = caixa(QStringLiteral("txtConta"), 12);
    txtCheque = caixa(QStringLiteral("txtCheque"), 6);
    widgets::digitsOnly(txtBanco);
    widgets::digitsOnly(txtCheque);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbParcela, mskValParcela, cmbForma, txtBanco, txtAgencia, txtConta, txtCheque})
        widgets::enterMovesNext(w);
    g->addWidget(cmbParcela, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Valor Pago"), fraParcelas), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento"), fraParcelas), 1, 1, 1, 3);
    g->addWidget(mskValParcela, 2, 0);
    g->addWidget(cmbForma, 2, 1, 1, 3);
    const QStringList titulos{QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"),
                              QStringLiteral("Nº Cheque")};
    const QList<QLineEdit *> banco{txtBanco, txtAgencia, txtConta, txtCheque};
    for (int c = 0; c < 4; ++c) {
        g->addWidget(new QLabel(titulos[c], fraParcelas), 3, c);
        g->addWidget(banco[c], 4, c);
    }
    // The frame stays hidden until a posting is shown. Keeping its space means the window does not
    // jump when it appears.
    QSizePolicy p = fraParcelas->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    fraParcelas->setSizePolicy(p);
    fraParcelas->hide();
    m_layout->addWidget(fraParcelas);

    // No payment form is chosen until an instalment is.
    {
        db::Connection c(Rotinas::wc_caminho_dados);
        // Description and code come from the same record, so a position in cmbForma is also the
        // position of its code in cmbCforma.
        QSqlQuery q = c.query(QStringLiteral("select descricao, codigo from formapagto order by descricao collate ptbr, codigo"));
        while (q.next()) {
            cmbForma->addItem(q.value(0).toString());
            cmbCforma->addItem(q.value(1).toString());
        }
        // A combo selects its first row by itself when an item is added to an empty list, so the
        // choice has to be cleared after the loop.
        cmbForma->setCurrentIndex(-1);
        cmbCforma->setCurrentIndex(-1);
    }
    // The issuer choice is placed above the buttons. monta_botoes must run before the tab order is
    // set, since it creates cmdImprimir.
    monta_emissor();
    monta_botoes();
    // Enter follows the order the user fills the instalment in, the
    // payment data last and then "Imprimir", past the issuer choice.
    const QList<QWidget *> ordem{cmbParcela, mskValParcela, cmbForma, txtBanco, txtAgencia, txtConta, txtCheque, cmdImprimir};
    for (qsizetype i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, which is
    // why mostra_parcelas calls escolhe_parcela itself.
    connect(cmbParcela, &QComboBox::activated, this, &frmReciboParcela::escolhe_parcela);
    connect(txtCheque, &QLineEdit::editingFinished, this, [this] {
        // An empty box stays empty, so that imprime_recibo leaves the cheque line out.
        if (!txtCheque->text().isEmpty())
            txtCheque->setText(recibos::numero_cheque(Rotinas::converte_valor(txtCheque->text())));
    });
}

void frmReciboParcela::mostra_parcelas(const QList<recibos::Parcela> &lista)
{
    // OK can be pressed again for another posting, so the rows of the previous one must go first.
    for (QComboBox *c : {cmbParcela, cmbCParcela, cmbValor, cmbNparcela})
        c->clear();
    const int n = int(lista.size());
    for (int i = 0; i < n; ++i) {
        const recibos::Parcela &p = lista[i];
        // The number is the position in the list, not the stored one: three instalments read 1/3,
        // 2/3 and 3/3.
        const QString numero = QStringLiteral("%1/%2").arg(i + 1).arg(n);
        const QString valor = recibos::valor_formatado(p.valor);
        cmbParcela->addItem(numero + QStringLiteral(" - ") + p.vencimento + QStringLiteral(" - ") + valor);
        cmbCParcela->addItem(QString::number(p.formapagto));
        // The item data keeps the amount as the whole number that setUnits takes, so it is not
        // read back from the formatted text.
        cmbValor->addItem(valor, money::round(p.valor));
        cmbNparcela->addItem(numero);
    }
    // With no instalments the index is -1, and escolhe_parcela then empties the amount.
    cmbParcela->setCurrentIndex(n > 0 ? 0 : -1);
    escolhe_parcela();
    fraParcelas->show();
    m_mostrou = true;
    cmbParcela->setFocus();
}

// Brings the hidden lists to the row chosen in cmbParcela, then proposes that instalment's payment
// form and amount. The user may still change both before printing.
void frmReciboParcela::escolhe_parcela()
{
    const int i = cmbParcela->currentIndex();
    if (i < 0) {
        mskValParcela->clear();
        return;
    }
    cmbNparcela->setCurrentIndex(i);
    cmbValor->setCurrentIndex(i);
    cmbCParcela->setCurrentIndex(i);
    // An instalment with no payment form, or one no longer registered,
    // proposes none: the user chooses, as the page will say it.
    const int forma = cmbCforma->findText(cmbCParcela->currentText(), Qt::MatchFixedString);
    // findText gives -1 when no code matches, and that index clears both lists. A Null payment
    // form was read as code 0, so it normally ends here too.
    cmbForma->setCurrentIndex(forma);
    cmbCforma->setCurrentIndex(forma);
    mskValParcela->setUnits(cmbValor->currentData().toLongLong());
}

// Runs the checks in order and stops at the first that fails. Before a posting is shown it refuses
// without a message; the later refusals each tell the user why.
bool frmReciboParcela::pode_imprimir()
{
    if (!m_mostrou)
        return false;
    // Checked before the printer dialog, so no page is begun for a bad amount.
    if (!recibos::le_valor(mskValParcela->text(), &m_valor)) {
        Rotinas::mensagem_aviso(QStringLiteral("O campo \"Valor Pago\" deve ter um valor como 1.234,56."));
        mskValParcela->setFocus();
        return false;
    }
    // An empty text means the amount is accepted; otherwise the text is the message to show.
    if (const QString aviso = limites::recusa_valor_recibo(m_valor); !aviso.isEmpty()) {
        Rotinas::mensagem_aviso(aviso);
        mskValParcela->setFocus();
        return false;
    }
    // An empty register gets its own message, since asking the user to choose a form would be no
    // help.
    if (cmbForma->count() == 0) {
        Rotinas::mensagem_aviso(listas::aviso_vazia(listas::Cadastro::FormasPagamento));
        return false;
    }
    if (cmbForma->currentIndex() < 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Escolha a forma de pagamento."));
        cmbForma->setFocus();
        return false;
    }
    // Comes last because it reads the database, and it also fills emissor for the foot of the
    // page.
    return le_emissor();
}

// Prints the policy number and description from their boxes, so what the user typed there goes on
// paper instead of the stored data.
void frmReciboParcela::imprime_recibo()
{
    recibos::imprime_dados(seguro, seguro.dnome, QStringLiteral("Apólice:"), txtNumero->text(), txtSeguro->text());
    recibos::imprime_valores(QStringLiteral("R$ ") + recibos::valor_formatado(m_valor), m_valor);
    recibos::imprime_campo(9.9, QStringLiteral("Parcela:"), cmbNparcela->currentText());
    recibos::imprime_campo(10.3, QStringLiteral("Forma Pagto:"), cmbForma->currentText());
    const QList<std::pair<QString, QLineEdit *>> banco{{QStringLiteral("Banco:"), txtBanco},
                                                       {QStringLiteral("Agência:"), txtAgencia},
                                                       {QStringLiteral("Conta:"), txtConta},
                                                       {QStringLiteral("Nº Cheque:"), txtCheque}};
    double y = 10.7;
    for (const auto &[rotulo, caixa] : banco) {
        // A blank item takes no line and the next one moves up: with only bank and cheque filled,
        // they print at 10.7 and 11.1. All four end at 11.9, above the foot at 15.5.
        if (caixa->text().trimmed().isEmpty())
            continue;
        recibos::imprime_campo(y, rotulo, caixa->text());
        y += 0.4;
    }
    recibos::imprime_rodape(15.5, cidade, emissor);
}
