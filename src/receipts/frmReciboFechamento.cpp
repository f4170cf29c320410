#include "frmReciboFechamento.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/widgets/keyfilters.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *caixa(QWidget *pai, const QString &nome, int n, int largura, bool editavel)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(nome + QString::number(n));
    if (largura > 0)
        widgets::maxChars(c, largura);
    c->setReadOnly(!editavel);
    if (!editavel)
        c->setFocusPolicy(Qt::NoFocus);
    // The frame keeps its size while rows come and go.
    QSizePolicy p = c->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    c->setSizePolicy(p);
    c->hide();
    return c;
}

} // namespace

frmReciboFechamento::frmReciboFechamento(QWidget *parent)
    : ReciboDeParcelas(parent, QStringLiteral("frmReciboFechamento"), QStringLiteral("Recibo de Fechamento de Proposta"),
                       QStringLiteral("771"))
{
    if (!carrega_lancamentos() || !carrega_seguro())
        return;
    lblCliente = new QLabel(seguro.dnome, this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    m_layout->addWidget(lblCliente);
    monta_seguro(QStringLiteral("txtProposta"), QStringLiteral("Número da Proposta"), 15, seguro.proposta);
    m_layout->addLayout(monta_lancamentos());

    fraParcelas = new QGroupBox(QStringLiteral(" Parcelas do Seguro "), this);
    fraParcelas->setObjectName(QStringLiteral("fraParcelas"));
    auto *g = new QGridLayout(fraParcelas);
    const QStringList titulos{QString(), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                              QStringLiteral("Forma de Pagamento"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                              QStringLiteral("Conta"), QStringLiteral("Nº Cheque")};
    for (int c = 0; c < titulos.size(); ++c)
        g->addWidget(new QLabel(titulos[c], fraParcelas), 0, c);
    const int ch = fontMetrics().averageCharWidth();
    for (int i = 0; i < Linhas; ++i) {
        lblParc[i] = new QLabel(QString::number(i + 1), fraParcelas);
        lblParc[i]->setObjectName(QStringLiteral("lblParc%1").arg(i));
        lblParc[i]->setFixedWidth(ch * 7);
        QSizePolicy p = lblParc[i]->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        lblParc[i]->setSizePolicy(p);
        lblParc[i]->hide();
        mskVencParcela[i] = caixa(fraParcelas, QStringLiteral("mskVencParcela"), i, 0, false);
        mskValParcela[i] = caixa(fraParcelas, QStringLiteral("mskValParcela"), i, 0, false);
        mskValParcela[i]->setAlignment(Qt::AlignRight);
        txtForma[i] = caixa(fraParcelas, QStringLiteral("txtForma"), i, 0, false);
        txtBanco[i] = caixa(fraParcelas, QStringLiteral("txtBanco"), i, 3, true);
        txtAgencia[i] = caixa(fraParcelas, QStringLiteral("txtAgencia"), i, 6, true);
        txtConta[i] = caixa(fraParcelas, QStringLiteral("txtConta"), i, 12, true);
        txtCheque[i] = caixa(fraParcelas, QStringLiteral("txtCheque"), i, 6, true);
        mskVencParcela[i]->setFixedWidth(ch * 14);
        mskValParcela[i]->setFixedWidth(ch * 16);
        txtForma[i]->setMinimumWidth(ch * 26);
        txtBanco[i]->setFixedWidth(ch * 6);
        txtAgencia[i]->setFixedWidth(ch * 9);
        txtConta[i]->setFixedWidth(ch * 15);
        txtCheque[i]->setFixedWidth(ch * 10);
        widgets::digitsOnly(txtBanco[i]);
        widgets::digitsOnly(txtCheque[i]);
        const QList<QWidget *> l = linha(i);
        for (int c = 0; c < l.size(); ++c)
            g->addWidget(l[c], i + 1, c);
        for (QLineEdit *e : {txtBanco[i], txtAgencia[i], txtConta[i], txtCheque[i]})
            e->installEventFilter(this);
        for (QLineEdit *e : {txtBanco[i], txtAgencia[i], txtConta[i]})
            widgets::enterMovesNext(e);
    }
    lblTot = new QLabel(QStringLiteral("TOTAL"), fraParcelas);
    lblTot->setObjectName(QStringLiteral("lblTot"));
    lblTotal = new QLabel(fraParcelas);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(ch * 22);
    for (QLabel *l : {lblTot, lblTotal}) {
        QSizePolicy r = l->sizePolicy();
        r.setRetainSizeWhenHidden(true);
        l->setSizePolicy(r);
        l->hide();
    }
    g->addWidget(lblTot, Linhas + 1, 0);
    g->addWidget(lblTotal, Linhas + 1, 2);
    QSizePolicy p = fraParcelas->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    fraParcelas->setSizePolicy(p);
    fraParcelas->hide();
    m_layout->addWidget(fraParcelas);
    monta_emissor();
    monta_botoes();
}

QList<QWidget *> frmReciboFechamento::linha(int n) const
{
    return {lblParc[n], mskVencParcela[n], mskValParcela[n], txtForma[n],
            txtBanco[n], txtAgencia[n], txtConta[n], txtCheque[n]};
}

void frmReciboFechamento::ocultar_campos()
{
    for (int i = 0; i < Linhas; ++i)
        for (QWidget *w : linha(i))
            w->hide();
}

void frmReciboFechamento::mostra_parcelas(const QList<recibos::Parcela> &lista)
{
    ocultar_campos();
    wn_tot = 0;
    // The posting windows write at most twelve instalments; a thirteenth
    // written by another tool is left off the page rather than overflow it.
    m_mostradas = int(qMin<qsizetype>(lista.size(), Linhas));
    auto *g = static_cast<QGridLayout *>(fraParcelas->layout());
    for (int i = 0; i < m_mostradas; ++i) {
        const recibos::Parcela &p = lista[i];
        mskVencParcela[i]->setText(p.vencimento);
        mskValParcela[i]->setText(recibos::valor_formatado(p.valor));
        txtForma[i]->setText(p.forma);
        for (QLineEdit *e : {mskVencParcela[i], mskValParcela[i], txtForma[i]})
            e->setCursorPosition(0);
        lblParc[i]->setText(QStringLiteral(" %1/%2").arg(i + 1).arg(m_mostradas));
        for (QWidget *w : linha(i))
            w->show();
        wn_tot += p.valor;
    }
    // The total stands right under the last row shown.
    g->removeWidget(lblTot);
    g->removeWidget(lblTotal);
    g->addWidget(lblTot, m_mostradas + 1, 0);
    g->addWidget(lblTotal, m_mostradas + 1, 2);
    lblTot->show();
    lblTotal->setText(QStringLiteral("R$ ") + recibos::valor_formatado(wn_tot));
    lblTotal->show();
    fraParcelas->show();
    m_mostrou = true;
    if (m_mostradas > 0)
        txtBanco[0]->setFocus();
    else
        cmdImprimir->setFocus();
}

void frmReciboFechamento::sai_da_linha(QLineEdit *caixa)
{
    for (int n = 0; n < Linhas - 1; ++n) {
        for (const auto *coluna : {&txtBanco, &txtAgencia, &txtConta}) {
            if ((*coluna)[n] != caixa)
                continue;
            for (int k = n + 1; k < Linhas; ++k)
                (*coluna)[k]->setText(caixa->text());
            return;
        }
        if (txtCheque[n] == caixa && !caixa->text().isEmpty()) {
            const double c = Rotinas::converte_valor(caixa->text());
            for (int k = n; k < Linhas; ++k)
                txtCheque[k]->setText(recibos::numero_cheque(c + (k - n)));
            return;
        }
    }
}

bool frmReciboFechamento::eventFilter(QObject *dono, QEvent *event)
{
    auto *caixa = qobject_cast<QLineEdit *>(dono);
    if (caixa && event->type() == QEvent::FocusOut)
        sai_da_linha(caixa);
    if (caixa && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        const int n = int(std::find(txtCheque.begin(), txtCheque.end(), caixa) - txtCheque.begin());
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && n < Linhas) {
            if (n + 1 < Linhas && txtBanco[n + 1]->isVisible())
                txtBanco[n + 1]->setFocus();
            else
                cmdImprimir->setFocus();
            return true;
        }
    }
    return ReciboDeParcelas::eventFilter(dono, event);
}

bool frmReciboFechamento::pode_imprimir()
{
    if (!m_mostrou)
        return false;
    if (const QString aviso = limites::recusa_valor_recibo(wn_tot); !aviso.isEmpty()) {
        Rotinas::mensagem_aviso(aviso);
        return false;
    }
    return le_emissor();
}

void frmReciboFechamento::imprime_recibo()
{
    using Rotinas::imprime_texto;
    const QString regua(90, QLatin1Char('_'));
    imprime_texto(1.2, 10.3, regua, 9, false, false);
    imprime_texto(1.2, 10.97, regua, 9, false, false);
    for (int k = 1; k <= m_mostradas; ++k)
        imprime_texto(1.2, 10.97 + 0.67 * k, regua, 9, false, false);
    recibos::imprime_dados(seguro, seguro.dnome, QStringLiteral("Proposta:"), txtNumero->text(), txtSeguro->text());
    recibos::imprime_valores(lblTotal->text(), wn_tot);
    const QList<std::pair<double, QString>> colunas{
        {1.4, QStringLiteral("Parcela")}, {3.0, QStringLiteral("Vencimento")}, {5.4, QStringLiteral("Valor")},
        {7.6, QStringLiteral("Forma de Pagamento")}, {11.5, QStringLiteral("Banco")}, {13.0, QStringLiteral("Agência")},
        {15.2, QStringLiteral("Conta")}, {17.2, QStringLiteral("Nº Cheque")}};
    for (const auto &[x, titulo] : colunas)
        imprime_texto(x, 10.8, titulo, 8, true, false);
    double y = 10.97;
    for (int i = 0; i < m_mostradas; ++i) {
        const QList<std::pair<double, QString>> textos{
            {1.4, lblParc[i]->text()}, {3.0, mskVencParcela[i]->text()}, {5.4, mskValParcela[i]->text()},
            {7.6, txtForma[i]->text()}, {11.5, txtBanco[i]->text()}, {13.0, txtAgencia[i]->text()},
            {15.2, txtConta[i]->text()}, {17.2, txtCheque[i]->text()}};
        for (const auto &[x, texto] : textos)
            imprime_texto(x, y + 0.5, texto, 8, false, false);
        y += 0.67;
    }
    recibos::imprime_rodape(20.5, cidade, emissor);
}
