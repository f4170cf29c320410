/*
 * Reads what a receipt needs from the database, prints its common blocks and provides the base
 * windows for the receipts. A derived constructor first calls the carrega functions, which set
 * wl_fecha on failure, and then the monta functions, which add to m_layout from top to bottom.
 * Printing goes through imprimir, which asks pode_imprimir, lets the user choose a printer, and
 * calls imprime_recibo for the page. For receipts by instalment, ok reads the chosen posting and
 * passes its instalments to mostra_parcelas.
 */
#include "recibo.h"

#include "platform/money/money.h"

#include "clients/controles.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "common/valor_extenso.h"
#include "platform/db/database.h"
#include "platform/db/dates.h"
#include "platform/print/pagepainter.h"
#include "platform/print/printjob.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

namespace recibos {

namespace {

// Values run from 3.8 cm to the right end of the rules.
constexpr double Valores = 3.8;

// A Null column, or a mask never filled in, is absent.
QString campo(const QSqlQuery &q, const char *nome)
{
    const QVariant v = q.value(QString::fromLatin1(nome));
    return v.isNull() ? QString() : widgets::blankIfEmptyMask(v.toString());
}

} // namespace

// Returns false in two cases that the caller tells apart by erro: with text the read failed, and
// empty means no policy has this code.
bool le_seguro(db::Connection &c, qint64 codigo, Seguro *s, QString *erro)
{
    erro->clear();
    // The left joins keep a policy whose client, branch or insurer is gone; those fields then come
    // out empty. The aliases are needed because ramo is a code in seguros and a text in ramos, and
    // nome exists in more than one table.
    QSqlQuery q = c.query(QStringLiteral(
        "select produtor, inicio, final, modelo, anofab, anomod, placa, proposta, apolice, item, "
        "seguros.ramo as cramo, clientes.nome as dnome, cpf, cnpj, pessoa, numdoc, ramos.ramo as dramo, "
        "seguradoras.nome as dseguradora "
        "from seguros left join clientes on seguros.cliente = clientes.codigo "
        "left join ramos on seguros.ramo = ramos.codigo "
        "left join seguradoras on seguros.seguradora = seguradoras.codigo "
        "where seguros.codigo = ?"),
        {codigo});
    if (c.failed()) {
        *erro = c.lastError();
        return false;
    }
    if (!q.next())
        return false;
    s->produtor = q.value(QStringLiteral("produtor")).toLongLong();
    s->inicio = db::dateFromStorage(q.value(QStringLiteral("inicio")));
    s->final = db::dateFromStorage(q.value(QStringLiteral("final")));
    s->modelo = campo(q, "modelo");
    s->anofab = campo(q, "anofab");
    s->anomod = campo(q, "anomod");
    s->placa = campo(q, "placa");
    s->proposta = campo(q, "proposta");
    s->apolice = campo(q, "apolice");
    s->item = campo(q, "item");
    s->numdoc = campo(q, "numdoc");
    s->cramo = q.value(QStringLiteral("cramo")).toInt();
    s->dnome = campo(q, "dnome");
    s->cpf = campo(q, "cpf");
    s->cnpj = campo(q, "cnpj");
    s->pessoa = campo(q, "pessoa");
    s->dramo = campo(q, "dramo");
    s->dseguradora = campo(q, "dseguradora");
    return true;
}

// Builds the text proposed in the description box. Branch code 1 adds years and plate, so model X,
// 2010, 2011 and ABC1234 give "X 2010/2011 - Placa: ABC1234"; other branches give the model alone.
QString descricao_seguro(const Seguro &s)
{
    if (s.cramo != 1)
        return s.modelo;
    QString anos;
    // The slash is used only between two years. Otherwise at least one is empty, and joining them
    // gives the one that is filled, or nothing.
    if (!s.anofab.isEmpty() && !s.anomod.isEmpty())
        anos = s.anofab + QLatin1Char('/') + s.anomod;
    else
        anos = s.anofab + s.anomod;
    QString texto = s.modelo;
    if (!anos.isEmpty())
        texto += QLatin1Char(' ') + anos;
    if (!s.placa.isEmpty())
        texto += QStringLiteral(" - Placa: ") + s.placa;
    return texto;
}

QString numero_apolice(const Seguro &s)
{
    // Trimming removes the separating space when either part is empty: policy 123 without an item
    // gives "123".
    return (s.apolice + QLatin1Char(' ') + s.item).trimmed();
}

// Lists the postings newest first, with the higher key first on equal dates, so row 0 is the
// latest one. erro is written only on failure; an empty list with erro untouched means there are
// no postings.
QList<Lancamento> lancamentos(db::Connection &c, qint64 codseguro, QString *erro)
{
    QList<Lancamento> lista;
    // A posting whose reason is not in the fixed table still counts.
    QSqlQuery q = c.query(QStringLiteral("select chave, data, motivos.motivo as descrmotivo from cabproducao "
                                         "left join motivos on cabproducao.motivo = motivos.codigo "
                                         "where codseguro = ? order by data desc, chave desc"),
                          {codseguro});
    if (c.failed()) {
        *erro = c.lastError();
        return lista;
    }
    // A posting whose reason has no match shows its date, the dash and nothing after it.
    while (q.next())
        lista.append({q.value(0).toLongLong(),
                      db::dateFromStorage(q.value(1)) + QStringLiteral(" - ") + q.value(2).toString()});
    return lista;
}

// The order by nparcela matters to the callers, since the instalment window numbers the rows by
// their position. As with lancamentos, erro is written only when the query fails.
QList<Parcela> parcelas(db::Connection &c, qint64 chave, QString *erro)
{
    QList<Parcela> lista;
    // Left join: an instalment whose payment form is gone is still owed.
    QSqlQuery q = c.query(QStringLiteral("select vencimento, valor, parcelas.formapagto, descricao from parcelas "
                                         "left join formapagto on parcelas.formapagto = formapagto.codigo "
                                         "where chave = ? order by nparcela"),
                          {chave});
    if (c.failed()) {
        *erro = c.lastError();
        return lista;
    }
    // A Null payment form becomes 0 here, and a form that is gone keeps its code but has an empty
    // description.
    while (q.next())
        lista.append({db::dateFromStorage(q.value(0)), q.value(1).toDouble(), q.value(2).toLongLong(),
                      q.value(3).toString()});
    return lista;
}

// Finds the name and number printed at the foot. With corretora true the brokerage's own record is
// read and produtor is ignored. On false, falta holds the message for the user, and e must not be
// used, since its name may already have been set.
bool le_emissor(db::Connection &c, bool corretora, qint64 produtor, const QString &nomeCorretora, Emissor *e,
                QString *falta)
{
    const QString sql = QStringLiteral("select nomecompleto, nome, pessoa, cpf, cnpj from produtores where ");
    QSqlQuery q = corretora ? c.query(sql + QLatin1String(db::BrokerageProducerCondition))
                            : c.query(sql + QStringLiteral("codigo = ?"), {produtor});
    if (c.failed()) {
        *falta = c.lastError();
        return false;
    }
    if (!q.next()) {
        *falta = corretora ? QStringLiteral("A corretora não está cadastrada entre os produtores. "
                                            "Corrija o cadastro de produtores antes de emitir o recibo.")
                           : QStringLiteral("O produtor deste seguro não está cadastrado. "
                                            "Escolha \"Recibo da Corretora\" ou corrija o seguro.");
        return false;
    }
    // The full name is preferred. Without it the brokerage takes the name passed in by the caller,
    // and a producer takes the short name in column 1.
    e->nome = q.value(0).toString().trimmed();
    if (e->nome.isEmpty())
        e->nome = corretora ? nomeCorretora : q.value(1).toString();
    // Only "F" selects the CPF in column 3; any other type, even an empty one, selects the CNPJ in
    // column 4.
    const bool fisica = q.value(2).toString() == QLatin1String("F");
    const QString numero = widgets::blankIfEmptyMask(q.value(fisica ? 3 : 4).toString()).trimmed();
    // A receipt never prints a number label with nothing after it.
    if (numero.isEmpty() || !numero.contains(QRegularExpression(QStringLiteral("\\d")))) {
        // The brokerage's row comes with the file as a natural person: until
        // one of its numbers is filled, that type was nobody's choice.
        const QString outro = widgets::blankIfEmptyMask(q.value(fisica ? 4 : 3).toString());
        // Decides whether the message can name one number. A brokerage of type "F" with both
        // numbers blank gets "CPF/CNPJ"; once its CNPJ has a digit, the type counts as chosen and
        // the message asks for the CPF. A type that is neither "F" nor "J" also gets "CPF/CNPJ".
        const bool escolhido = q.value(2).toString() == QLatin1String("J")
            || (fisica && (!corretora || outro.contains(QRegularExpression(QStringLiteral("\\d")))));
        const QString qual = !escolhido ? QStringLiteral("CPF/CNPJ") : fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
        *falta = corretora
            ? QStringLiteral("O %1 da corretora não está preenchido. Preencha-o no cadastro da corretora em "
                             "CADASTROS AUXILIARES / PRODUTORES antes de emitir o recibo.").arg(qual)
            : QStringLiteral("O %1 do produtor %2 não está preenchido. Preencha-o em CADASTROS AUXILIARES / "
                             "PRODUTORES, ou escolha \"Recibo da Corretora\".").arg(qual, e->nome);
        return false;
    }
    // The label is stored with the number, so imprime_rodape prints it without knowing the type of
    // person.
    e->numero = (fisica ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + numero;
    return true;
}

void preenche(QLineEdit *caixa, int largura, const QString &valor)
{
    widgets::maxChars(caixa, largura);
    caixa->setText(valor);
}

QString valor_formatado(double valor)
{
    return db::moneyText(valor);
}

QString numero_cheque(double numero)
{
    // A number with more than six digits gives an empty text instead of a shortened, different
    // number: 999999 passes, 1000000 does not.
    if (numero > 999999)
        return {};
    // The cast drops any fraction before the number is turned into text.
    return Rotinas::completa_zeros(QString::number(qint64(numero)), 6);
}

// Reads the text as whole cents and then converts it: "1.234,56" becomes 123456 and then 1234.56.
// When the text is refused, valor keeps what it had.
bool le_valor(const QString &texto, double *valor)
{
    const std::optional<qint64> centavos = money::parse(texto, 2, true);
    if (!centavos)
        return false;
    *valor = money::toReal(*centavos);
    return true;
}

void imprime_regua(double y)
{
    // As long as the designed 90 rule characters of Verdana, so the rules
    // frame the columns.
    Rotinas::imprime_regua(Esquerda, y, Direita - Esquerda);
}

void imprime_campo(double y, const QString &rotulo, const QString &valor)
{
    Rotinas::imprime_texto(1.2, y, rotulo, 8, false, true);
    Rotinas::imprime_texto(Valores, y, valor, 8, true, false, Direita - Valores);
}

// Prints the insured and policy blocks at fixed heights, with the last line at 7.2, above the
// values block that imprime_valores starts at 8.5. Name, number and description are parameters so
// that a window can print what is in its boxes; the rest comes from s.
void imprime_dados(const Seguro &s, const QString &nome, const QString &rotuloNumero, const QString &numero,
                   const QString &descricao)
{
    using Rotinas::imprime_texto;
    imprime_regua(2.85);
    imprime_regua(5.15);
    imprime_texto(1.2, 2.7, QStringLiteral("Dados do Segurado"), 10, true, true);
    imprime_campo(3.3, QStringLiteral("Nome:"), nome);
    // Same rule as in le_emissor: any type other than "F", even an empty one, prints as CNPJ.
    const bool fisica = s.pessoa == QLatin1String("F");
    imprime_campo(3.7, fisica ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"), fisica ? s.cpf : s.cnpj);
    imprime_texto(1.2, 5.0, QStringLiteral("Dados do Seguro"), 10, true, true);
    imprime_campo(5.6, QStringLiteral("Vigência:"), s.inicio + QStringLiteral(" a ") + s.final);
    imprime_campo(6.0, rotuloNumero, numero);
    imprime_campo(6.4, QStringLiteral("Ramo:"), s.dramo);
    imprime_campo(6.8, QStringLiteral("Descrição:"), descricao);
    imprime_campo(7.2, QStringLiteral("Seguradora:"), s.dseguradora);
}

// Prints the title and the amount twice, as the ready text in figura and written out from valor.
// Nothing here compares them, so the caller must build both from the same amount.
void imprime_valores(const QString &figura, double valor)
{
    using Rotinas::imprime_texto;
    imprime_texto(9.2, 1.2, QStringLiteral("RECIBO"), 14, true, false);
    imprime_regua(8.65);
    imprime_texto(1.2, 8.5, QStringLiteral("Valores"), 10, true, true);
    imprime_texto(1.2, 9.1, QStringLiteral("Valor Total:"), 8, false, true);
    imprime_texto(Valores, 9.1, QStringLiteral("(") + figura + QStringLiteral(")"), 8, true, false, Direita - Valores);
    imprime_texto(Valores, 9.5, QStringLiteral("(") + Rotinas::valor_extenso(valor) + QStringLiteral(")"), 8, false,
                  false, Direita - Valores);
}

// Everything hangs from y: with 15.5 the city and date print at 15.5, the name at 17.7 and the
// number at 18.2. The date is that of the day of printing, not of the posting.
void imprime_rodape(double y, const QString &cidade, const Emissor &e)
{
    using Rotinas::imprime_texto;
    const double largura = Direita - Esquerda;
    imprime_texto(1.2, y, cidade.trimmed() + QStringLiteral(", ") + Rotinas::formata_data(ui::hoje()), 8, false, false,
                  largura);
    imprime_texto(1.2, y + 2.2, e.nome, 8, true, false, largura);
    imprime_texto(1.2, y + 2.7, e.numero, 8, false, false, largura);
}

} // namespace recibos

// Creates only the layout and the hidden box with the help topic, which the help button reads
// later. The derived constructor adds the visible parts.
JanelaRecibo::JanelaRecibo(QWidget *parent, const QString &nome, const QString &titulo, const QString &ajuda)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    m_layout = new QVBoxLayout(this);
    txtHelp = new QLineEdit(ajuda, this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
}

// Fills seguro, nomeCorretora and cidade, so it must run before anything that shows or prints
// them. On failure the user gets a message and wl_fecha is set.
bool JanelaRecibo::carrega_seguro()
{
    db::Connection c(Rotinas::wc_caminho_dados);
    // Keeps the reason when the database did not open, since the block below is then skipped.
    QString erro = c.lastError();
    if (c.isOpen()) {
        QSqlQuery p = c.query(QStringLiteral("select nome, cidade from parametros"));
        // Failing to read the parameters does not stop the receipt: the brokerage name and the
        // city just keep their earlier values.
        if (!c.failed() && p.next()) {
            nomeCorretora = p.value(0).toString();
            cidade = p.value(1).toString();
        }
        // le_seguro clears erro first, so what is left after it concerns the policy read alone.
        if (le_seguro(c, Rotinas::wn_codseguro_recibo, &seguro, &erro))
            return true;
    }
    // No error text means the read worked but found no row.
    if (erro.isEmpty())
        Rotinas::mensagem_aviso(QStringLiteral("O seguro escolhido não foi encontrado. Ele pode ter sido excluído por outro usuário."));
    else
        ui::erroLeitura(this, erro);
    wl_fecha = true;
    return false;
}

// Adds the two boxes whose text ends up on the page. It needs seguro already loaded, since the
// description is built from it.
void JanelaRecibo::monta_seguro(const QString &nomeNumero, const QString &rotuloNumero, int larguraNumero,
                                const QString &numero)
{
    auto *g = new QGridLayout;
    txtSeguro = new QLineEdit(this);
    txtSeguro->setObjectName(QStringLiteral("txtSeguro"));
    recibos::preenche(txtSeguro, 70, recibos::descricao_seguro(seguro));
    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(nomeNumero);
    recibos::preenche(txtNumero, larguraNumero, numero);
    g->addWidget(new QLabel(QStringLiteral("Descrição do Seguro"), this), 0, 0);
    g->addWidget(new QLabel(rotuloNumero, this), 0, 1);
    g->addWidget(txtSeguro, 1, 0);
    g->addWidget(txtNumero, 1, 1);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    txtSeguro->setMinimumWidth(txtSeguro->fontMetrics().averageCharWidth() * 60);
    // Room for a number as long as the box takes.
    txtNumero->setMinimumWidth(txtNumero->fontMetrics().horizontalAdvance(QString(larguraNumero, u'0')) + 12);
    widgets::enterMovesNext(txtSeguro);
    widgets::enterMovesNext(txtNumero);
    m_layout->addLayout(g);
}

// Belongs after the other parts, because the buttons go at the bottom of the layout. The print
// button leads to imprimir and so to the derived window's own checks.
void JanelaRecibo::monta_botoes()
{
    cmdImprimir = controles::botao(this, QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"));
    cmdAjuda = controles::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    cmdCancela = controles::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(cmdImprimir);
    linha->addWidget(cmdAjuda);
    linha->addStretch(1);
    linha->addWidget(cmdCancela);
    m_layout->addLayout(linha);
    connect(cmdImprimir, &QPushButton::clicked, this, &JanelaRecibo::imprimir);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
}

void JanelaRecibo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // txtSeguro exists only once monta_seguro has run; a constructor that stopped early leaves it
    // null.
    if (txtSeguro)
        txtSeguro->setFocus();
}

// Fixes the order of a print for every receipt window; the derived classes supply only the checks
// and the page content.
void JanelaRecibo::imprimir()
{
    if (!pode_imprimir())
        return;
    QPrinter impressora;
    impressora.setDocName(print::documentName(windowTitle(), seguro.dnome));
    // Giving up in the dialog ends here, before a painter exists, so no page is started.
    if (!print::choosePrinter(this, impressora, print::a4Paper))
        return;
    // The painter and its font must be ready before imprime_recibo, whose printing calls are not
    // handed a painter.
    print::PagePainter pagina(&impressora);
    pagina.setFontName(QStringLiteral("Verdana"));
    pagina.setFontSize(8);
    imprime_recibo();
    if (!print::finishJob(pagina))
        Rotinas::mensagem_aviso(QStringLiteral("Erro na seleção da impressora !"));
}

ReciboDeParcelas::ReciboDeParcelas(QWidget *parent, const QString &nome, const QString &titulo, const QString &ajuda)
    : JanelaRecibo(parent, nome, titulo, ajuda)
{
}

// Must succeed before monta_lancamentos, which lists what is stored here. A failed read and a
// policy without postings both set wl_fecha, each with its own message.
bool ReciboDeParcelas::carrega_lancamentos()
{
    db::Connection c(Rotinas::wc_caminho_dados);
    QString erro = c.lastError();
    if (c.isOpen())
        m_lancamentos = recibos::lancamentos(c, Rotinas::wn_codseguro_recibo, &erro);
    // Tested before the empty list, because a failed read also returns no rows and would be
    // reported as missing postings.
    if (!erro.isEmpty()) {
        ui::erroLeitura(this, erro);
        wl_fecha = true;
        return false;
    }
    if (m_lancamentos.isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral(
            "Não foi encontrado nenhum lançamento de parcelas a pagar para o seguro selecionado. "
            "Faça o lançamento das parcelas antes de emitir o recibo."));
        wl_fecha = true;
        return false;
    }
    return true;
}

// Builds the posting choice and returns its layout, which the caller has to add to the window.
// cmbChave holds the key of each posting at the same row as its text in cmbParcelamento.
QLayout *ReciboDeParcelas::monta_lancamentos()
{
    auto *g = new QGridLayout;
    cmbParcelamento = new QComboBox(this);
    cmbParcelamento->setObjectName(QStringLiteral("cmbParcelamento"));
    cmbChave = new QComboBox(this);
    cmbChave->setObjectName(QStringLiteral("cmbChave"));
    cmbChave->hide();
    for (const recibos::Lancamento &l : std::as_const(m_lancamentos)) {
        cmbParcelamento->addItem(l.texto);
        cmbChave->addItem(QString::number(l.chave));
    }
    // Row 0 is the newest posting, as lancamentos sorts them.
    cmbParcelamento->setCurrentIndex(0);
    cmdOK = controles::botao(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setToolTip(QStringLiteral("Mostra as parcelas do parcelamento escolhido"));
    g->addWidget(new QLabel(QStringLiteral("Parcelamento"), this), 0, 0);
    g->addWidget(cmbParcelamento, 1, 0);
    g->addWidget(cmdOK, 1, 1);
    g->setColumnStretch(2, 1);
    widgets::enterMovesNext(cmbParcelamento);
    connect(cmdOK, &QPushButton::clicked, this, &ReciboDeParcelas::ok);
    return g;
}

// Builds the choice between brokerage and producer as issuer. It needs seguro loaded, because the
// policy's producer decides whether the choice is shown at all.
void ReciboDeParcelas::monta_emissor()
{
    fraTipo = new QGroupBox(this);
    fraTipo->setObjectName(QStringLiteral("fraTipo"));
    auto *h = new QHBoxLayout(fraTipo);
    optCorretora = new QRadioButton(QStringLiteral("Recibo da Corretora"), fraTipo);
    optCorretora->setObjectName(QStringLiteral("optCorretora"));
    optProdutor = new QRadioButton(QStringLiteral("Recibo do Produtor"), fraTipo);
    optProdutor->setObjectName(QStringLiteral("optProdutor"));
    optCorretora->setChecked(true);
    h->addWidget(optCorretora);
    h->addWidget(optProdutor);
    h->addStretch(1);
    m_layout->addWidget(fraTipo);
    // A policy of the brokerage itself can only be receipted by it.
    qint64 corretora = 1;
    {
        db::Connection c(Rotinas::wc_caminho_dados);
        // If the database does not open, the code 1 set above stands in for the brokerage.
        if (c.isOpen())
            corretora = db::brokerageProducer(c);
    }
    fraTipo->setVisible(seguro.produtor != corretora);
}

// Reads the issuer again at each print, so a number filled in meanwhile is picked up. A hidden
// choice counts as the brokerage.
bool ReciboDeParcelas::le_emissor()
{
    db::Connection c(Rotinas::wc_caminho_dados);
    // If the database does not open, this text is what the user sees; otherwise
    // recibos::le_emissor writes the reason.
    QString falta = c.lastError();
    if (c.isOpen()
        && recibos::le_emissor(c, optCorretora->isChecked() || fraTipo->isHidden(), seguro.produtor, nomeCorretora,
                               &emissor, &falta))
        return true;
    Rotinas::mensagem_aviso(falta);
    return false;
}

// Reads the instalments of the chosen posting and hands them to the derived window. They are read
// at each click, so changes saved since the last one show up.
void ReciboDeParcelas::ok()
{
    const int i = cmbParcelamento->currentIndex();
    if (i < 0)
        return;
    // Brings the hidden key list to the chosen row; the query below takes the key from it.
    cmbChave->setCurrentIndex(i);
    db::Connection c(Rotinas::wc_caminho_dados);
    QString erro = c.lastError();
    QList<recibos::Parcela> lista;
    if (c.isOpen())
        lista = recibos::parcelas(c, cmbChave->currentText().toLongLong(), &erro);
    // After a failed read the instalments already on screen stay as they were. An empty list
    // without an error is still passed on, so mostra_parcelas must cope with no rows.
    if (!erro.isEmpty()) {
        ui::erroLeitura(this, erro);
        return;
    }
    mostra_parcelas(lista);
}
