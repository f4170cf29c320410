/*
 * Shows the instalments of a posting in a scrolling grid, takes bank, branch, account and cheque
 * number for each, and prints them on one or more sheets. The constructor makes a first set of
 * hidden rows; mostra_parcelas adds more when needed, fills them, and sets m_mostradas and wn_tot,
 * which the printing relies on. Leaving a box copies its value to the rows below. imprime_recibo
 * reads the texts back from the boxes, so the paper carries what the window shows. Nothing can be
 * printed until mostra_parcelas has run.
 */
#include "frmReciboFechamento.h"

#include "common/limites.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/money/money.h"
#include "platform/print/pagepainter.h"
#include "platform/widgets/keyfilters.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Makes one hidden box of row n, counted from 0, which is also the number in its object name. A
// largura of 0 sets no limit on the characters. A box that cannot be edited takes no focus either,
// so the keyboard passes it by.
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

namespace recibos {

// Gives the index of the first row on each sheet. There is at least one entry, so a posting
// without instalments still gets a sheet, and exactly PrimeiraFolha rows do not open an empty
// second one. If the two constants were 12 and 20, 40 rows would give 0, 12 and 32. PorFolha must
// be above zero or the loop would not end.
QList<int> folhas_fechamento(int linhas)
{
    QList<int> inicio{0};
    for (int n = PrimeiraFolha; n < linhas; n += PorFolha)
        inicio.append(n);
    return inicio;
}

} // namespace recibos

frmReciboFechamento::frmReciboFechamento(QWidget *parent)
    : ReciboDeParcelas(parent, QStringLiteral("frmReciboFechamento"), QStringLiteral("Recibo de Fechamento de Proposta"),
                       QStringLiteral("771"))
{
    // The policy is not read when the postings fail. In either case the grid and its rows are not
    // made, so the methods that use them must not be called.
    if (!carrega_lancamentos() || !carrega_seguro())
        return;
    lblCliente = new QLabel(seguro.dnome, this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    m_layout->addWidget(lblCliente);
    monta_seguro(QStringLiteral("txtProposta"), QStringLiteral("Número da Proposta"), 15, seguro.proposta);
    m_layout->addLayout(monta_lancamentos());

    fraParcelas = new QGroupBox(QStringLiteral(" Parcelas do Seguro "), this);
    fraParcelas->setObjectName(QStringLiteral("fraParcelas"));
    auto *moldura = new QVBoxLayout(fraParcelas);
    // Twelve rows in sight; a posting with more scrolls, so the window
    // keeps its size whatever the posting.
    scrParcelas = new QScrollArea(fraParcelas);
    scrParcelas->setObjectName(QStringLiteral("scrParcelas"));
    scrParcelas->setFrameShape(QFrame::NoFrame);
    scrParcelas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrParcelas->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrParcelas->setWidgetResizable(true);
    auto *linhas = new QWidget(scrParcelas);
    m_grade = new QGridLayout(linhas);
    m_grade->setContentsMargins(0, 0, 0, 0);
    const QStringList titulos{QString(), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                              QStringLiteral("Forma de Pagamento"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                              QStringLiteral("Conta"), QStringLiteral("Nº Cheque")};
    // The titles take grid row 0, so instalment i stands in grid row i + 1 throughout.
    for (int c = 0; c < titulos.size(); ++c)
        m_grade->addWidget(new QLabel(titulos[c], linhas), 0, c);
    for (int i = 0; i < Linhas; ++i)
        cria_linha();
    const int ch = fontMetrics().averageCharWidth();
    lblTot = new QLabel(QStringLiteral("TOTAL"), linhas);
    lblTot->setObjectName(QStringLiteral("lblTot"));
    lblTotal = new QLabel(linhas);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(ch * 22);
    for (QLabel *l : {lblTot, lblTotal}) {
        QSizePolicy r = l->sizePolicy();
        r.setRetainSizeWhenHidden(true);
        l->setSizePolicy(r);
        l->hide();
    }
    // A first place below the rows made so far; mostra_parcelas moves both labels. The stretch on
    // the row after them takes the spare height and keeps the rows packed at the top.
    m_grade->addWidget(lblTot, Linhas + 1, 0);
    m_grade->addWidget(lblTotal, Linhas + 1, 2);
    m_grade->setRowStretch(Linhas + 2, 1);
    scrParcelas->setWidget(linhas);
    // Measured while just the first Linhas rows exist. Hidden widgets keep their room, so the size
    // is right before anything is shown, and the scroll bar's width is added so that it does not
    // cover the last column.
    const QSize cabe = linhas->sizeHint();
    scrParcelas->setMinimumSize(cabe.width() + scrParcelas->verticalScrollBar()->sizeHint().width(), cabe.height());
    moldura->addWidget(scrParcelas);
    // A box reached with Tab or Enter comes into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        // The new focus widget is null when the focus leaves the application, and it may belong to
        // another window; both are passed over.
        if (agora && scrParcelas->widget()->isAncestorOf(agora))
            scrParcelas->ensureWidgetVisible(agora);
    });
    QSizePolicy p = fraParcelas->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    fraParcelas->setSizePolicy(p);
    fraParcelas->hide();
    m_layout->addWidget(fraParcelas);
    monta_emissor();
    monta_botoes();
}

void frmReciboFechamento::cria_linha()
{
    // During construction the scroll area has no widget yet, so the parent comes from the grid.
    // Later calls find the same widget through the scroll area.
    QWidget *pai = scrParcelas->widget() ? scrParcelas->widget() : m_grade->parentWidget();
    // The number of labels is the index of the new row. Each call adds one entry to each of the
    // eight lists, which keeps them equally long and lets one index serve them all.
    const int i = int(lblParc.size());
    const int ch = fontMetrics().averageCharWidth();
    auto *rotulo = new QLabel(QString::number(i + 1), pai);
    rotulo->setObjectName(QStringLiteral("lblParc%1").arg(i));
    rotulo->setFixedWidth(ch * 7);
    QSizePolicy p = rotulo->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    rotulo->setSizePolicy(p);
    rotulo->hide();
    lblParc.append(rotulo);
    mskVencParcela.append(caixa(pai, QStringLiteral("mskVencParcela"), i, 0, false));
    mskValParcela.append(caixa(pai, QStringLiteral("mskValParcela"), i, 0, false));
    mskValParcela[i]->setAlignment(Qt::AlignRight);
    txtForma.append(caixa(pai, QStringLiteral("txtForma"), i, 0, false));
    txtBanco.append(caixa(pai, QStringLiteral("txtBanco"), i, 3, true));
    txtAgencia.append(caixa(pai, QStringLiteral("txtAgencia"), i, 6, true));
    txtConta.append(caixa(pai, QStringLiteral("txtConta"), i, 12, true));
    txtCheque.append(caixa(pai, QStringLiteral("txtCheque"), i, 6, true));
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
        m_grade->addWidget(l[c], i + 1, c);
    for (QLineEdit *e : {txtBanco[i], txtAgencia[i], txtConta[i], txtCheque[i]})
        e->installEventFilter(this);
    // The cheque box is left out because eventFilter decides where Enter goes from there.
    for (QLineEdit *e : {txtBanco[i], txtAgencia[i], txtConta[i]})
        widgets::enterMovesNext(e);
    // A new row takes what the rows above would have copied into it.
    if (i > 0) {
        for (const auto *coluna : {&txtBanco, &txtAgencia, &txtConta})
            (*coluna)[i]->setText((*coluna)[i - 1]->text());
        // Cheque numbers go up by one from row to row, so 120 above gives 121 here. With no number
        // above, the box stays empty.
        if (!txtCheque[i - 1]->text().isEmpty())
            txtCheque[i]->setText(recibos::numero_cheque(Rotinas::converte_valor(txtCheque[i - 1]->text()) + 1));
    }
    // Tab goes along the row, then to the next row's bank box.
    if (i > 0)
        setTabOrder(txtCheque[i - 1], txtBanco[i]);
}

// The widgets of row n in the order of the grid columns, which must match the titles set in the
// constructor.
QList<QWidget *> frmReciboFechamento::linha(int n) const
{
    return {lblParc[n], mskVencParcela[n], mskValParcela[n], txtForma[n],
            txtBanco[n], txtAgencia[n], txtConta[n], txtCheque[n]};
}

// Goes over the rows made, not just those in use, so nothing of a longer posting shown before
// stays in sight. The texts remain in the boxes.
void frmReciboFechamento::ocultar_campos()
{
    for (int i = 0; i < lblParc.size(); ++i)
        for (QWidget *w : linha(i))
            w->hide();
}

void frmReciboFechamento::mostra_parcelas(const QList<recibos::Parcela> &lista)
{
    ocultar_campos();
    // Summed in cents: the total is the sum the rows show.
    qint64 total = 0;
    // Every instalment is shown and counted, however many another tool
    // wrote: the rows beyond the twelfth scroll.
    m_mostradas = int(lista.size());
    // Rows are added but not taken away: after a posting of 15 there are 15 rows, and one of 4
    // then shows the first four.
    while (lblParc.size() < m_mostradas)
        cria_linha();
    auto *g = m_grade;
    for (int i = 0; i < m_mostradas; ++i) {
        const recibos::Parcela &p = lista[i];
        mskVencParcela[i]->setText(p.vencimento);
        mskValParcela[i]->setText(recibos::valor_formatado(p.valor));
        txtForma[i]->setText(p.forma);
        // Puts the cursor at the start so that a text longer than its box shows its beginning.
        for (QLineEdit *e : {mskVencParcela[i], mskValParcela[i], txtForma[i]})
            e->setCursorPosition(0);
        lblParc[i]->setText(QStringLiteral(" %1/%2").arg(i + 1).arg(m_mostradas));
        for (QWidget *w : linha(i))
            w->show();
        // Each amount is rounded before it is added: 10.004 three times gives 30.00, where
        // rounding the sum would give 30.01.
        total += money::round(p.valor);
    }
    wn_tot = money::toReal(total);
    // The total stands right under the last row shown.
    g->removeWidget(lblTot);
    // With fewer instalments than rows, the new cell also holds a widget of a hidden row; the two
    // can share it because just one is visible.
    g->removeWidget(lblTotal);
    g->addWidget(lblTot, m_mostradas + 1, 0);
    g->addWidget(lblTotal, m_mostradas + 1, 2);
    // The stretching row moves down as rows are added, so the old stretch is cleared first. With
    // 12 rows made it is grid row 14; with 15 it is 17, and row 14 then holds an instalment that
    // must not grow.
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowStretch(r, 0);
    g->setRowStretch(int(lblParc.size()) + 2, 1);
    lblTot->show();
    lblTotal->setText(QStringLiteral("R$ ") + recibos::valor_formatado(wn_tot));
    lblTotal->show();
    fraParcelas->show();
    m_mostrou = true;
    // An earlier posting may have been left scrolled down.
    scrParcelas->verticalScrollBar()->setValue(0);
    if (m_mostradas > 0)
        txtBanco[0]->setFocus();
    else
        cmdImprimir->setFocus();
}

// Carries the value of the box being left down its column, replacing what the rows below hold. It
// runs at each loss of focus, whether or not the text changed, so a different bank typed lower
// down lasts until a bank box above it is left again.
void frmReciboFechamento::sai_da_linha(QLineEdit *caixa)
{
    const int total = int(lblParc.size());
    // The last row is not looked at, as nothing stands below it.
    for (int n = 0; n < total - 1; ++n) {
        for (const auto *coluna : {&txtBanco, &txtAgencia, &txtConta}) {
            if ((*coluna)[n] != caixa)
                continue;
            // Hidden rows are written too, so a longer posting shown later, or a row added by
            // cria_linha, carries on from them.
            for (int k = n + 1; k < total; ++k)
                (*coluna)[k]->setText(caixa->text());
            return;
        }
        // An empty cheque number leaves the rows below alone, whereas an empty bank, branch or
        // account is copied as it is.
        if (txtCheque[n] == caixa && !caixa->text().isEmpty()) {
            const double c = Rotinas::converte_valor(caixa->text());
            // Starts at the box itself, which puts its own number into the same format as the
            // rest. A 100 in the first row is followed by 101 and 102.
            for (int k = n; k < total; ++k)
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
        // Gives -1 for a box that is not a cheque box, and Enter is then left to the other
        // handlers.
        const int n = int(txtCheque.indexOf(caixa));
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && n >= 0) {
            // The count is compared first, which keeps n + 1 inside the list. With 5 instalments,
            // Enter in the fifth cheque box (n = 4) goes to the print button.
            if (n + 1 < m_mostradas && txtBanco[n + 1]->isVisibleTo(this))
                txtBanco[n + 1]->setFocus();
            else
                cmdImprimir->setFocus();
            // Ends the key press here, so that Enter does not move the focus a second time.
            return true;
        }
    }
    return ReciboDeParcelas::eventFilter(dono, event);
}

bool frmReciboFechamento::pode_imprimir()
{
    // wn_tot is set by mostra_parcelas, so there is no total to judge before a posting has been
    // shown.
    if (!m_mostrou)
        return false;
    // An empty text means the total is accepted; otherwise the text is the message to show. The
    // issuer is read last, once nothing else stands in the way.
    if (const QString aviso = limites::recusa_valor_recibo(wn_tot); !aviso.isEmpty()) {
        Rotinas::mensagem_aviso(aviso);
        return false;
    }
    return le_emissor();
}

// Prints the rows from primeira up to but not including ultima, below a title line at topo, all in
// centimetres. A table of twelve rows starting at 10.3 ends at 10.3 + 13 * 0.67 = 19.01, so the
// rows allowed on a sheet must keep it above the continuation note at 19.4.
void frmReciboFechamento::imprime_tabela(double topo, int primeira, int ultima)
{
    using Rotinas::imprime_texto;
    // Columns and the room of each, within the rules (1.2 to 19.4 cm).
    struct Coluna {
        double x;
        QString titulo;
    };
    static const QList<Coluna> colunas{{1.4, QStringLiteral("Parcela")},   {3.0, QStringLiteral("Vencimento")},
                                       {5.3, QStringLiteral("Valor")},     {7.7, QStringLiteral("Forma de Pagamento")},
                                       {11.6, QStringLiteral("Banco")},    {12.9, QStringLiteral("Agência")},
                                       {14.6, QStringLiteral("Conta")},    {17.4, QStringLiteral("Nº Cheque")}};
    auto largura = [](int c) {
        // The room runs to the start of the next column, or to the right edge for the last one,
        // less a gap of 0.1. The value column gets 7.7 - 5.3 - 0.1 = 2.3 cm.
        return (c + 1 < colunas.size() ? colunas[c + 1].x : recibos::Direita) - colunas[c].x - 0.1;
    };
    recibos::imprime_regua(topo);
    recibos::imprime_regua(topo + 0.67);
    // One rule below each row, besides those above and below the titles: three rows make five
    // rules.
    for (int k = 1; k <= ultima - primeira; ++k)
        recibos::imprime_regua(topo + 0.67 + 0.67 * k);
    for (int c = 0; c < colunas.size(); ++c)
        imprime_texto(colunas[c].x, topo + 0.5, colunas[c].titulo, 8, true, false, largura(c));
    double y = topo + 0.67;
    for (int i = primeira; i < ultima; ++i) {
        // Must keep the order of colunas, since one index picks both the text and its place.
        const QStringList textos{lblParc[i]->text(),   mskVencParcela[i]->text(), mskValParcela[i]->text(),
                                 txtForma[i]->text(),  txtBanco[i]->text(),       txtAgencia[i]->text(),
                                 txtConta[i]->text(),  txtCheque[i]->text()};
        for (int c = 0; c < colunas.size(); ++c)
            imprime_texto(colunas[c].x, y + 0.5, textos[c], 8, false, false, largura(c));
        y += 0.67;
    }
}

void frmReciboFechamento::imprime_recibo()
{
    using Rotinas::imprime_texto;
    const QList<int> folhas = recibos::folhas_fechamento(m_mostradas);
    for (int f = 0; f < folhas.size(); ++f) {
        const int primeira = folhas[f];
        // A sheet ends where the next one begins, and the last ends with the instalments. Starts
        // of 0 and 12 with 15 rows give 0 to 11 and 12 to 14.
        const int ultima = f + 1 < folhas.size() ? folhas[f + 1] : m_mostradas;
        if (f == 0) {
            recibos::imprime_dados(seguro, seguro.dnome, QStringLiteral("Proposta:"), txtNumero->text(),
                                   txtSeguro->text());
            // The total covers the whole posting and is printed on the first sheet alone.
            recibos::imprime_valores(lblTotal->text(), wn_tot);
            imprime_tabela(10.3, primeira, ultima);
        } else {
            // The first sheet uses the page already open, so a new one is asked for from the
            // second on.
            print::PagePainter::current()->newPage();
            // The following pages say whose receipt they continue.
            imprime_texto(9.2, 1.2, QStringLiteral("RECIBO"), 14, true, false);
            imprime_texto(1.2, 2.7, QStringLiteral("Parcelas do Seguro (continuação)"), 10, true, true);
            recibos::imprime_regua(2.85);
            recibos::imprime_campo(3.3, QStringLiteral("Nome:"), seguro.dnome);
            recibos::imprime_campo(3.7, QStringLiteral("Proposta:"), txtNumero->text());
            // Starts higher than on the first sheet because the policy data and the total are not
            // repeated, which leaves room for more rows.
            imprime_tabela(4.3, primeira, ultima);
        }
        // Counted from 1 for the reader: the first of two sheets says 1 de 2, and the last sheet
        // has no such note.
        if (f + 1 < folhas.size())
            imprime_texto(1.2, 19.4, QStringLiteral("Continua na folha seguinte (%1 de %2)").arg(f + 1).arg(folhas.size()),
                          8, false, true);
        recibos::imprime_rodape(20.5, cidade, emissor);
    }
}
