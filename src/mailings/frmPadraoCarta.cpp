/*
 * Builds and runs the editor of one letter kind's body, closing text and top margin, drawn over a
 * small picture of the page. The constructor lays out the page from the kind's name and reads the
 * tables cartas and parametros. The first show then copies what was read into the widgets through
 * ativacao(). confirma() compares the widgets with that same loaded row and writes just the
 * columns that differ, so the row in dtaCartas must stay as it was read until then. A refused save
 * reloads the row and fills the widgets again.
 */
#include "frmPadraoCarta.h"
#include "envelopes/controles_envelope.h"

#include "common/enderecos.h"
#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Positions and sizes in this window are kept in twips, 1440 to the inch, and pass through here
// just before they reach a widget.
int px(int twips)
{
    return widgets::twipsToPixels(twips);
}

// Filled by position, as in Fonte{9, false, true, true}: size 9, not bold, italic, underlined. The
// three flags have the same type, so changing their order would alter the callers' fonts without a
// compile error.
struct Fonte {
    double pontos = 9;
    bool negrito = false, italico = false, sublinhado = false;
};

// A text of the miniature page, its top-left corner in twips.
QLabel *texto(QWidget *pagina, const QString &t, int x, int y, const Fonte &f, const QString &nome = {})
{
    auto *l = new QLabel(t, pagina);
    // Captions that never change go without an object name; the labels that ativacao() fills have
    // one.
    if (!nome.isEmpty())
        l->setObjectName(nome);
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setPointSizeF(f.pontos);
    fonte.setBold(f.negrito);
    fonte.setItalic(f.italico);
    fonte.setUnderline(f.sublinhado);
    l->setFont(fonte);
    l->move(px(x), px(y));
    // The label is in no layout, so nothing else sizes it. One created empty must be sized again
    // once it gets its text, as ativacao() does.
    l->adjustSize();
    return l;
}

// A text box of the page. y and altura are in twips, with y counted from the top of the page and
// not of the window; limite goes to maxChars as the most characters wanted.
QPlainTextEdit *caixa(QWidget *pagina, const QString &nome, int y, int altura, int limite)
{
    auto *c = new QPlainTextEdit(pagina);
    c->setObjectName(nome);
    c->setGeometry(px(300), px(y), px(9795), px(altura));
    c->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(224, 224, 224); }"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9);
    c->setFont(f);
    // Tab moves on to the next field instead of putting a tab character into the letter.
    c->setTabChangesFocus(true);
    widgets::maxChars(c, limite);
    return c;
}

// A part of a joined line: Null reads as the empty text.
QString parte(db::DataControl *d, const char *coluna)
{
    return d->text(QString::fromLatin1(coluna));
}

} // namespace

// tipo decides everything that differs between the kinds: the columns edited, the window's name,
// title and help topic, the reference lines and the heights.
frmPadraoCarta::frmPadraoCarta(QWidget *parent, const QString &tipo)
    : QDialog(parent)
    , m_tipo(tipo)
    , m_colunas(cartas::colunas(tipo))
{
    const bool aniversario = tipo == QLatin1String("Aniversario");
    const bool renovacao = tipo == QLatin1String("Renovacao");
    const bool licencia = tipo == QLatin1String("Licenciamento");
    const bool cnh = tipo == QLatin1String("CNH");
    // For each kind: object name, window title and help topic, read below by position 0, 1 and 2.
    // A kind not listed here would give empty texts, not an error.
    static const QHash<QString, QStringList> janelas{
        {QStringLiteral("Aniversario"), {QStringLiteral("frmPadraoCartaAniversario"), QStringLiteral("Padrão da Carta de Aniversário"), QStringLiteral("1025")}},
        {QStringLiteral("Renovacao"), {QStringLiteral("frmPadraoCartaRenovacao"), QStringLiteral("Padrão da Carta de Renovação"), QStringLiteral("85")}},
        {QStringLiteral("Licenciamento"), {QStringLiteral("frmPadraoCartaLicencia"), QStringLiteral("Padrão da Carta de Licenciamento"), QStringLiteral("1035")}},
        {QStringLiteral("CNH"), {QStringLiteral("frmPadraoCartaCNH"), QStringLiteral("Padrão da Carta de Vencimento CNH"), QStringLiteral("1045")}}};
    const QStringList j = janelas.value(tipo);
    setObjectName(j.value(0));
    setWindowTitle(j.value(1));

    dtaCartas = new db::DataControl(this);
    dtaCartas->setObjectName(QStringLiteral("dtaCartas"));
    dtaParametros = new db::DataControl(this);
    dtaParametros->setObjectName(QStringLiteral("dtaParametros"));

    // The miniature page and its shadow.
    const int alturaPagina = aniversario ? 6735 : 6855;
    auto *area = new QWidget(this);
    // Room for the page and its shadow: the page spans 120 to 10275 twips across and the shadow
    // 180 to 10335, so 60 twips of shadow show at the right and at the bottom, and 120 stay free
    // within the width of 10455.
    area->setFixedSize(px(120 + 10155 + 180), px(120 + alturaPagina + 180));
    auto *sombra = new QFrame(area);
    sombra->setGeometry(px(180), px(180), px(10155), px(alturaPagina));
    sombra->setStyleSheet(QStringLiteral("background: rgb(64, 64, 64);"));
    auto *pagina = new QFrame(area);
    pagina->setObjectName(QStringLiteral("pagina"));
    pagina->setGeometry(px(120), px(120), px(10155), px(alturaPagina));
    // The white is tied to the page's own name because labels and text boxes are QFrames too, and
    // a plain QFrame rule would reach them.
    pagina->setStyleSheet(QStringLiteral("QFrame#pagina { background: white; } QLabel { background: transparent; }"));
    // Positions below are the window's; the page starts at (120, 120).
    auto em = [](int t) { return t - 120; };
    const Fonte normal{9};
    lblCidade = texto(pagina, {}, em(5745), em(300), normal, QStringLiteral("lblCidade"));
    // The comma has a fixed place and does not follow the city's text: from 5745 to 8400 the city
    // has 2655 twips before it runs into the comma.
    texto(pagina, QStringLiteral(","), em(8400), em(300), normal);
    lblData = texto(pagina, {}, em(8820), em(300), normal, QStringLiteral("lblData"));
    texto(pagina, QStringLiteral("A"), em(300), em(660), normal);
    texto(pagina, QStringLiteral("Nome do Cliente"), em(300), em(900), Fonte{9, true});
    const Fonte referencia{9, false, true, true};
    const Fonte linhaTipo{12, true};
    if (renovacao) {
        texto(pagina, QStringLiteral("Ref.: Aviso de Renovação"), em(300), em(1140), referencia);
        texto(pagina, QStringLiteral("Ramo"), em(300), em(1680), linhaTipo);
        texto(pagina, QStringLiteral("Descrição do Seguro"), em(300), em(1980), linhaTipo);
        texto(pagina, QStringLiteral("Final de Vigência"), em(300), em(2280), linhaTipo);
    } else if (licencia) {
        texto(pagina, QStringLiteral("Ref.: Aviso de Licenciamento"), em(300), em(1140), referencia);
        texto(pagina, QStringLiteral("Mês para Licenciamento"), em(300), em(1680), linhaTipo);
        texto(pagina, QStringLiteral("Descrição do Seguro"), em(300), em(1980), linhaTipo);
        texto(pagina, QStringLiteral("Placa do Veículo"), em(300), em(2280), linhaTipo);
    } else if (cnh) {
        texto(pagina, QStringLiteral("Ref.: Aviso de Vencimento de Carteira Nacional de Habilitação - CNH"), em(300),
              em(1140), referencia);
        texto(pagina, QStringLiteral("Data de Vencimento do Exame Médico CNH: 99/99/9999"), em(300), em(1680),
              Fonte{9.75, true});
    }
    // The body starts below the kind's reference lines and its height makes up for it: for CNH
    // 2220 + 2655 and for renewal 2760 + 2115 both end at 4875, clear of the closing's caption at
    // 5400 - 240 = 5160. The birthday letter has no reference lines, so its body starts at 1320
    // and ends at 4155.
    const int topoTexto = aniversario ? 1320 : cnh ? 2220 : 2760;
    const int alturaTexto = aniversario ? 2835 : cnh ? 2655 : 2115;
    const int topoFinal = aniversario ? 4620 : 5400;
    const Fonte legenda{8.25, false, true};
    texto(pagina, QStringLiteral("Texto da Carta"), em(8820), em(topoTexto - 240), legenda)
        ->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    txtTexto = caixa(pagina, QStringLiteral("txtTexto"), em(topoTexto), alturaTexto, 1200);
    texto(pagina, QStringLiteral("Texto de Finalização"), em(8340), em(topoFinal - 240), legenda)
        ->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // The closing of the licensing letter takes 50 characters, that of the other kinds 200.
    txtFinal = caixa(pagina, QStringLiteral("txtFinal"), em(topoFinal), aniversario ? 675 : 495, licencia ? 50 : 200);
    // Outside the birthday letter the closing box ends at 5400 + 495 = 5895, past 5700, so the
    // sender's three lines move down by 300 to start at 6000.
    const int ajuste = aniversario ? 0 : 300;
    lblCorretora = texto(pagina, {}, em(300), em(5700 + ajuste), Fonte{9, true}, QStringLiteral("lblCorretora"));
    lblEndereco = texto(pagina, {}, em(300), em(6180 + ajuste), Fonte{8.25, false, true}, QStringLiteral("lblEndereco"));
    lblFone = texto(pagina, {}, em(300), em(6420 + ajuste), Fonte{8.25, false, true}, QStringLiteral("lblFone"));

    auto *margem = new QGroupBox(QStringLiteral(" Margem Superior "), this);
    margem->setObjectName(QStringLiteral("Frame1"));
    QFont negritoItalico = margem->font();
    negritoItalico.setBold(true);
    negritoItalico.setItalic(true);
    margem->setFont(negritoItalico);
    auto *hm = new QHBoxLayout(margem);
    // Three numbers go with each button: index 0 is shown as "3 cm", named optCm1 and saved as
    // "1"; index 3 is "6 cm", optCm4 and "4".
    for (int i = 0; i < 4; ++i) {
        optCm[i] = new QRadioButton(QStringLiteral("%1 cm").arg(i + 3), margem);
        optCm[i]->setObjectName(QStringLiteral("optCm%1").arg(i + 1));
        // Gives the buttons the dialog's font, or they would inherit the bold italic of the
        // group's title.
        optCm[i]->setFont(font());
        hm->addWidget(optCm[i]);
    }

    auto *txtHelp = new QLineEdit(j.value(2), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    auto botao = [this](const char *nome, const QString &t) {
        return envelopes::botao(this, QString::fromLatin1(nome), t);
    };
    auto *cmdConfirma = botao("cmdConfirma", QStringLiteral("Confirma"));
    auto *cmdCancela = botao("cmdCancela", QStringLiteral("Cancela"));
    auto *cmdAjuda = botao("cmdAjuda", QStringLiteral("Ajuda"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(area);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(margem);
    baixo->addStretch(1);
    baixo->addWidget(cmdConfirma);
    baixo->addWidget(cmdCancela);
    baixo->addWidget(cmdAjuda);
    raiz->addLayout(baixo);

    connect(cmdConfirma, &QPushButton::clicked, this, &frmPadraoCarta::confirma);
    connect(cmdCancela, &QPushButton::clicked, this, &frmPadraoCarta::cancela);
    ui::closeAsCancel(this, [this] { cancela(); });
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });

    dtaCartas->setDatabaseName(Rotinas::wc_caminho_dados);
    dtaCartas->setRecordSource(QStringLiteral("select * from cartas"));
    dtaParametros->setDatabaseName(Rotinas::wc_caminho_dados);
    dtaParametros->setRecordSource(QStringLiteral("select * from parametros"));
    // A failed read of cartas is recorded in m_leitura, which confirma() asks before saving. A
    // failed read of parametros is just reported, since it feeds nothing but the labels.
    if (!dtaCartas->refresh())
        m_leitura.failed(this, dtaCartas->lastError());
    else if (!dtaParametros->refresh())
        ui::erroLeitura(this, dtaParametros->lastError());
}

void frmPadraoCarta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again whenever the window is shown anew; filling the widgets a second time
    // would wipe out what the user has typed.
    if (m_primeira) {
        m_primeira = false;
        ativacao();
    }
}

// Copies the loaded rows into the widgets without reading the database. It runs on the first show
// and again after a refused save, once the row was refreshed; whatever the boxes held is replaced.
void frmPadraoCarta::ativacao()
{
    db::DataControl *p = dtaParametros;
    lblCidade->setText(parte(p, "cidade"));
    lblData->setText(ui::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    lblCorretora->setText(parte(p, "nome"));
    lblEndereco->setText(Rotinas::linha_endereco(parte(p, "endereco"), parte(p, "bairro"), parte(p, "cidade"),
                                                 parte(p, "estado"), parte(p, "cep")));
    lblFone->setText(Rotinas::linha_contatos(parte(p, "fone"), parte(p, "fax"), parte(p, "email")));
    for (QLabel *l : {lblCidade, lblData, lblCorretora, lblEndereco, lblFone})
        l->adjustSize();
    txtTexto->setPlainText(dtaCartas->text(m_colunas.corpo));
    txtFinal->setPlainText(dtaCartas->text(m_colunas.final));
    const int opcao = cartas::opcao_margem(dtaCartas->text(m_colunas.margem));
    for (int i = 0; i < 4; ++i) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while each button is set. An option of 2 checks "4 cm"; one outside 1 to 4 leaves
        // all four clear.
        optCm[i]->setAutoExclusive(false);
        optCm[i]->setChecked(opcao == i + 1);
        optCm[i]->setAutoExclusive(true);
    }
}

// Goes from the read guard to the question, then to the comparison and the write. The window
// closes after a successful write or when nothing had changed; every other way out leaves it open
// with nothing saved.
void frmPadraoCarta::confirma()
{
    if (!m_leitura.allowsSave(this))
        return;
    if (ui::message(this, QStringLiteral("Pode Salvar Padrão da Carta ?"), QStringLiteral("Salvar Carta"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    QVariantMap valores{{m_colunas.corpo, txtTexto->toPlainText()}, {m_colunas.final, txtFinal->toPlainText()}};
    // With no button checked the margin's column stays out of the map, and the stored margin is
    // left as it is.
    for (int i = 0; i < 4; ++i)
        if (optCm[i]->isChecked())
            valores.insert(m_colunas.margem, QString::number(i + 1));
    // The save updates the row that was loaded and does not insert one, so an empty table ends
    // here.
    if (dtaCartas->recordCount() == 0) {
        ui::erroBanco(this, QStringLiteral("A tabela de cartas está vazia."));
        return;
    }
    // Only what was edited here is written, each part compared first with
    // the text this window read: another workstation's change is refused.
    for (auto it = valores.begin(); it != valores.end();)
        it = it.value().toString() == dtaCartas->text(it.key()) ? valores.erase(it) : std::next(it);
    // If just the closing was edited, the map holds that one column by now. An empty map skips the
    // write and goes on to accept().
    if (!valores.isEmpty() && !dtaCartas->updateLoaded(valores, QStringLiteral("O padrão da carta foi alterado"))) {
        // The reload is handed over as a callback: it shows the row as it now stands, or marks the
        // read as failed so that a later save is held back.
        ui::recusaGravacao(this, dtaCartas->lastError(), dtaCartas->refusedAsChanged(), [this] {
            if (dtaCartas->refresh())
                ativacao();
            else
                m_leitura.failed(this, dtaCartas->lastError());
        });
        return;
    }
    accept();
}

void frmPadraoCarta::cancela()
{
    // Asked whether or not anything was edited; any answer but Yes keeps the window open.
    if (ui::perguntaArriscada(this, QStringLiteral("Pode Sair sem Salvar Padrão da Carta ?"), QStringLiteral("Sair"))
        == ui::Answer::Yes)
        reject();
}
