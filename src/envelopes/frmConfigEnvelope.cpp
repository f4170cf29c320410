/*
 * Edits the parametros settings of both envelope types, one tab each, and writes them back to a
 * single row. The constructor builds both tabs through monta_aba, reads the row into m_parametros
 * and lets carrega show it; from then on the controls hold the edits and m_parametros stays as
 * read. confirma validates both tabs, gathers them through valores and saves against the values
 * first read, so a change made elsewhere can be told apart. The logo chooser answers through
 * logo_escolhido or sem_logo, with wn_logo naming the tab it works for.
 */
#include "frmConfigEnvelope.h"

#include "shell/parametros.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "controles_envelope.h"
#include "envelope.h"
#include "frmSelecionaLogo.h"
#include "platform/widgets/appearance.h"
#include "platform/db/database.h"
#include "platform/db/guard.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/numberboxes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

using envelopes::coluna;

namespace {

// Control names of the two tabs: type 2 names its controls apart.
struct Nomes {
    // Filled by position in NomesTipo: a name added or moved here must be added or moved in both
    // entries there, since all are plain strings and the compiler would accept a swap.
    const char *optTipo1, *optTipo2, *fraPapel, *optPapel1, *optPapel2, *fraMedidas, *txtLargura, *txtAltura,
        *imgRetrato, *imgPaisagem, *optRodape1, *optRodape2, *optLogo1, *optLogo2, *fraLogo, *cmdSelecionaLogo,
        *Slider, *imgLogo, *lblMedidaLogo, *lblInfoLogo, *optBandeja1, *optBandeja2, *optBandeja3, *optSimDetecta,
        *optNaoDetecta, *SSTab, *txtArqlogo, *txtLogoVelho;
    // Indexed by part (logo, address, footer), by axis (vertical, horizontal), then first option,
    // second option and distance list.
    const char *ajuste[3][2][3];
};

// Entry 0 is type 1 and entry 1 is type 2; monta_aba picks one with tipo - 1.
const Nomes NomesTipo[2] = {
    {"optTipo1", "optTipo2", "fraPapel", "optPapel1", "optPapel2", "fraMedidas", "txtLargura", "txtAltura",
     "imgRetrato", "imgPaisagem", "optRodape1", "optRodape2", "optLogo1", "optLogo2", "fraLogo", "cmdSelecionaLogo",
     "Slider1", "imgLogo", "lblMedidaLogo", "lblInfoLogo", "optBandeja1", "optBandeja2", "optBandeja3", "optSimDetecta",
     "optNaoDetecta", "SSTab1", "txtArqlogo", "txtLogoVelho",
     {{{"optlSubir", "optlDescer", "cmblVertical"}, {"optlEsquerda", "optlDireita", "cmblHorizontal"}},
      {{"opteSubir", "opteDescer", "cmbeVertical"}, {"opteEsquerda", "opteDireita", "cmbeHorizontal"}},
      {{"optrSubir", "optrDescer", "cmbrVertical"}, {"optrEsquerda", "optrDireita", "cmbrHorizontal"}}}},
    {"optOTipo1", "optOTipo2", "fraOpapel", "optOPapel1", "optOPapel2", "fraOmedidas", "txtOLargura", "txtOAltura",
     "imgORetrato", "imgOPaisagem", "optORodape1", "optORodape2", "optOLogo1", "optOLogo2", "fraOlogo",
     "cmdOSelecionaLogo", "SliderO1", "imgOLogo", "lblOMedidaLogo", "lblOInfoLogo", "optOBandeja1", "optOBandeja2",
     "optOBandeja3", "optSimDetecta2", "optNaoDetecta2", "SSTab2", "txtOArqlogo", "txtOLogoVelho",
     {{{"optOlsubir", "optOldescer", "cmbOlvertical"}, {"optOlesquerda", "optOldireita", "cmbOlhorizontal"}},
      {{"optOesubir", "optOedescer", "cmbOevertical"}, {"optOeEsquerda", "optOedireita", "cmbOehorizontal"}},
      {{"optOrsubir", "optOrdescer", "cmbOrvertical"}, {"optOresquerda", "optOrdireita", "cmbOrhorizontal"}}}}};

// Returns the widget itself, so that creating, naming and storing it fit one expression.
template <typename W>
W *nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Two options that exclude each other only, in a frame of their own.
QGroupBox *par(QWidget *pai, const QString &titulo, QRadioButton *&a, const char *na, const QString &ta,
               QRadioButton *&b, const char *nb, const QString &tb, bool vertical = false)
{
    auto *f = new QGroupBox(titulo, pai);
    // The constructor installs the layout on the frame, and callers fetch it again as a QBoxLayout
    // to add to it.
    QBoxLayout *l = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(f)) : new QHBoxLayout(f);
    a = nomeado(new QRadioButton(ta, f), na);
    b = nomeado(new QRadioButton(tb, f), nb);
    l->addWidget(a);
    l->addWidget(b);
    // The stretch is the last item for now: callers put a question in at index 0, and what they
    // append later lands after the stretch.
    l->addStretch(1);
    return f;
}

// A question wrapped over its options, so the page fits a 1024-pixel screen.
QLabel *questao(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    return l;
}

QString tipoMsg(int tipo)
{
    return QStringLiteral("(Envelope Tipo %1)").arg(tipo);
}

bool carregaFigura(const QString &arquivo, QImage *figura)
{
    // Uses the same path rule as the printing, so the picture shown here comes from the file the
    // envelope will use. A blank or rejected name gives an empty path, and the read fails.
    QImageReader leitor(envelopes::caminho_logo(arquivo));
    *figura = leitor.read();
    return !figura->isNull() && figura->width() > 0 && figura->height() > 0;
}

} // namespace

frmConfigEnvelope::frmConfigEnvelope(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfigEnvelope"));
    setWindowTitle(QStringLiteral("Configurações do Envelope"));
    auto *raiz = new QVBoxLayout(this);
    SSTEnvelope = nomeado(new QTabWidget(this), "SSTEnvelope");
    raiz->addWidget(SSTEnvelope, 1);
    for (int t = 0; t < 2; ++t) {
        // tipo has to be set before monta_aba, which takes the control names from it. The handlers
        // made there hold a reference to this Aba, so it must stay in place while the window
        // lives.
        aba[t].tipo = t + 1;
        auto *pagina = new QWidget;
        SSTEnvelope->addTab(pagina, QStringLiteral("Envelope TIPO %1").arg(t + 1));
        monta_aba(aba[t], pagina);
    }
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Atenção! Configure o tipo de papel de sua impressora como A4."), this), 1);
    auto *cmdAjuda = envelopes::botao(this, QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *cmdConfirma = envelopes::botao(this, QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    auto *cmdCancela = envelopes::botao(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    linha->addWidget(cmdAjuda);
    linha->addWidget(cmdConfirma);
    linha->addWidget(cmdCancela);
    raiz->addLayout(linha);
    auto *txtHelp = nomeado(new QLineEdit(QStringLiteral("121"), this), "txtHelp");
    txtHelp->hide();
    connect(cmdAjuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmdConfirma, &QPushButton::clicked, this, &frmConfigEnvelope::confirma);
    connect(cmdCancela, &QPushButton::clicked, this, &frmConfigEnvelope::cancela);
    // Closing the window by other means gets the same question as "Cancela".
    ui::closeAsCancel(this, [this] { cancela(); });

    db::Connection c(Rotinas::wc_caminho_dados);
    // The rowid travels along under a name of its own, because confirma needs it to write back to
    // the very row read here.
    QSqlQuery q = c.query(QStringLiteral("select rowid as linha_parametros, * from parametros"));
    if (c.failed() || !q.next()) {
        // The failure is recorded in m_leitura, which confirma consults before saving; the tabs
        // then show the defaults that an empty m_parametros gives.
        m_leitura.failed(this, c.failed() ? c.lastError() : QStringLiteral("A tabela de parâmetros está vazia."));
    } else {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            m_parametros.insert(r.fieldName(i).toLower(), q.value(i));
    }
    QStringList ilegiveis;
    for (Aba &a : aba) {
        carrega(a);
        // A stored logo whose file exists but yields no picture goes on the list, so that one
        // warning covers both tabs after they are loaded.
        if (!a.txtArqlogo->text().isEmpty() && a.logo.isNull()
            && Rotinas::arquivo_existe(envelopes::caminho_logo(a.txtArqlogo->text())))
            ilegiveis << a.txtArqlogo->text();
    }
    SSTEnvelope->setCurrentIndex(0);
    if (!ilegiveis.isEmpty())
        Rotinas::mensagem_aviso(QStringLiteral(
            "O arquivo selecionado com o logotipo da corretora está ausente ou com problemas. Os envelopes serão "
            "impressos sem logotipo. Verifique se o arquivo está com o nome e local corretos ou selecione um novo "
            "arquivo com o logotipo."));
}

void frmConfigEnvelope::monta_aba(Aba &a, QWidget *pagina)
{
    const Nomes &n = NomesTipo[a.tipo - 1];
    auto *g = new QGridLayout(pagina);
    auto *fraTipo = par(pagina, QStringLiteral(" Tipo de Envelope "), a.optTipo1, n.optTipo1,
                        QStringLiteral("Envelope Padrão"), a.optTipo2, n.optTipo2,
                        QStringLiteral("Envelope Personalizado"), true);
    auto *nota = new QLabel(QStringLiteral("Envelope tipo saco, 248 mm x 185 mm, fabricado pela marca Celucat, modelo "
                                           "256521.\nPara utilizar um Envelope Personalizado e informar as medidas de "
                                           "largura e altura do mesmo, clique nesta opção."),
                            fraTipo);
    nota->setWordWrap(true);
    // Wide enough for the note to take few lines: the page is tall already.
    fraTipo->setMinimumWidth(fraTipo->fontMetrics().averageCharWidth() * 44);
    nota->setMinimumHeight(nota->fontMetrics().lineSpacing() * 6);
    fraTipo->layout()->addWidget(nota);
    g->addWidget(fraTipo, 0, 0);
    a.fraPapel = par(pagina, QStringLiteral(" Orientação Papel "), a.optPapel1, n.optPapel1, QStringLiteral("Retrato"),
                     a.optPapel2, n.optPapel2, QStringLiteral("Paisagem"));
    a.fraPapel->setObjectName(QString::fromLatin1(n.fraPapel));
    g->addWidget(a.fraPapel, 1, 0);
    a.fraMedidas = nomeado(new QGroupBox(QStringLiteral(" Medidas do Envelope "), pagina), n.fraMedidas);
    auto *gm = new QGridLayout(a.fraMedidas);
    // Millimetres; the sizes an envelope may have are the window's rules.
    a.txtLargura = nomeado(new widgets::CountBox(a.fraMedidas, QStringLiteral("Largura"), 0, 999), n.txtLargura);
    a.txtAltura = nomeado(new widgets::CountBox(a.fraMedidas, QStringLiteral("Altura"), 0, 999), n.txtAltura);
    for (QLineEdit *e : {a.txtLargura, a.txtAltura}) {
        widgets::maxChars(e, 3);
        e->setFixedWidth(e->fontMetrics().averageCharWidth() * 6);
    }
    a.imgRetrato = nomeado(new QLabel(QStringLiteral("▯"), a.fraMedidas), n.imgRetrato);
    a.imgPaisagem = nomeado(new QLabel(QStringLiteral("▭"), a.fraMedidas), n.imgPaisagem);
    gm->addWidget(new QLabel(QStringLiteral("Largura"), a.fraMedidas), 0, 0);
    gm->addWidget(a.txtLargura, 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("Altura"), a.fraMedidas), 1, 0);
    gm->addWidget(a.txtAltura, 1, 1);
    gm->addWidget(a.imgRetrato, 0, 2, 2, 1);
    gm->addWidget(a.imgPaisagem, 0, 3, 2, 1);
    gm->addWidget(new QLabel(QStringLiteral("Informar medidas em milímetros"), a.fraMedidas), 2, 0, 1, 4);
    g->addWidget(a.fraMedidas, 2, 0);
    auto *fraRodape = par(pagina, QStringLiteral(" Rodapé "), a.optRodape1, n.optRodape1, QStringLiteral("Sim"),
                          a.optRodape2, n.optRodape2, QStringLiteral("Não"));
    // The question over its options: beside them the page would not fit a
    // 1024-pixel screen.
    auto *rodape = static_cast<QBoxLayout *>(fraRodape->layout());
    rodape->setDirection(QBoxLayout::TopToBottom);
    rodape->insertWidget(0, questao(QStringLiteral("Imprimir dados da corretora no rodapé do envelope ?"), fraRodape));
    g->addWidget(fraRodape, 3, 0);

    auto *fraImpressao = new QGroupBox(QStringLiteral(" Impressão do Logotipo "), pagina);
    auto *vl = new QVBoxLayout(fraImpressao);
    auto *opcoesLogo = par(fraImpressao, QString(), a.optLogo1, n.optLogo1, QStringLiteral("Sim"), a.optLogo2,
                           n.optLogo2, QStringLiteral("Não"));
    static_cast<QBoxLayout *>(opcoesLogo->layout())
        ->insertWidget(0, new QLabel(QStringLiteral("Deseja imprimir o logotipo da corretora no envelope ?"), opcoesLogo));
    opcoesLogo->setFlat(true);
    vl->addWidget(opcoesLogo);
    a.fraLogo = nomeado(new QGroupBox(fraImpressao), n.fraLogo);
    auto *gl = new QGridLayout(a.fraLogo);
    a.cmdSelecionaLogo = envelopes::botao(a.fraLogo, QString::fromLatin1(n.cmdSelecionaLogo),
                                          QStringLiteral("Selecionar Logotipo"));
    a.Slider1 = nomeado(new QSlider(Qt::Horizontal, a.fraLogo), n.Slider);
    // Positions 0 to 5 stand for a printed long side of 1 to 6 cm; the stored escala is the
    // position, not the size.
    a.Slider1->setRange(0, 5);
    a.Slider1->setPageStep(1);
    a.imgLogo = nomeado(new QLabel(a.fraLogo), n.imgLogo);
    a.imgLogo->setFixedSize(widgets::twipsToPixels(1600), widgets::twipsToPixels(1600));
    a.imgLogo->setAlignment(Qt::AlignCenter);
    // This text stays until a picture is loaded, since texto_medida does nothing without one.
    a.lblMedidaLogo = nomeado(new QLabel(QStringLiteral("6 cm x 3 cm"), a.fraLogo), n.lblMedidaLogo);
    // Named like a label but a real button: built by botao, it also answers Enter.
    auto *info = envelopes::botao(a.fraLogo, QString::fromLatin1(n.lblInfoLogo),
                                  QStringLiteral("Clique aqui para obter informações "));
    info->setFlat(true);
    gl->addWidget(a.cmdSelecionaLogo, 0, 0);
    gl->addWidget(a.Slider1, 1, 0);
    gl->addWidget(new QLabel(QStringLiteral("Largura e Altura que será impresso o logotipo no envelope"), a.fraLogo), 2, 0);
    gl->addWidget(a.lblMedidaLogo, 3, 0);
    gl->addWidget(info, 4, 0);
    gl->addWidget(a.imgLogo, 0, 1, 5, 1);
    // Frames shown by the options keep their room while hidden: a choice
    // never moves the boxes under the pointer nor grows the window.
    for (QWidget *w : std::initializer_list<QWidget *>{a.fraLogo, a.fraPapel, a.fraMedidas, a.imgRetrato, a.imgPaisagem})
        widgets::keepRoomWhenHidden(w);
    vl->addWidget(a.fraLogo);
    g->addWidget(fraImpressao, 0, 1, 2, 1);

    auto *fraImpressora = new QGroupBox(QStringLiteral("Tipo de Impressora"), pagina);
    auto *vi = new QVBoxLayout(fraImpressora);
    auto *pergunta = new QLabel(QStringLiteral("Quando você coloca um envelope em sua impressora, você alinha este "
                                               "envelope em que posição na bandeja de entrada de papel ?"),
                                fraImpressora);
    pergunta->setWordWrap(true);
    vi->addWidget(pergunta);
    auto *bandejas = new QGroupBox(fraImpressora);
    bandejas->setFlat(true);
    auto *hb = new QHBoxLayout(bandejas);
    // The order is the stored code: indexes 0 to 2 are saved as 1 left, 2 right and 3 centre,
    // which calcula_envelope turns into the tray gap.
    const char *nb[] = {n.optBandeja1, n.optBandeja2, n.optBandeja3};
    const QString tb[] = {QStringLiteral("À esquerda da bandeja"), QStringLiteral("À direita da bandeja"),
                          QStringLiteral("Ao centro da bandeja")};
    for (int i = 0; i < 3; ++i) {
        a.optBandeja[i] = nomeado(new QRadioButton(tb[i], bandejas), nb[i]);
        hb->addWidget(a.optBandeja[i]);
    }
    vi->addWidget(bandejas);
    auto *detecta = par(fraImpressora, QString(), a.optSimDetecta, n.optSimDetecta, QStringLiteral("Sim"),
                        a.optNaoDetecta, n.optNaoDetecta, QStringLiteral("Não"));
    detecta->setFlat(true);
    static_cast<QBoxLayout *>(detecta->layout())
        ->insertWidget(0, new QLabel(QStringLiteral("Impressora detecta tamanho do papel ?"), detecta));
    vi->addWidget(detecta);
    g->addWidget(fraImpressora, 2, 1);

    auto *fraAjuste = new QGroupBox(QStringLiteral(" Micro Ajuste do Envelope "), pagina);
    auto *va = new QVBoxLayout(fraAjuste);
    auto *abas = nomeado(new QTabWidget(fraAjuste), n.SSTab);
    const QString elementos[] = {QStringLiteral("Logotipo"), QStringLiteral("Endereço"), QStringLiteral("Rodapé")};
    // e and x follow Elemento and Eixo, so carrega and valores can cast the same indexes to build
    // the column names.
    for (int e = 0; e < 3; ++e) {
        auto *p = new QWidget;
        auto *hp = new QHBoxLayout(p);
        for (int x = 0; x < 2; ++x) {
            const auto &nn = n.ajuste[e][x];
            // Each axis has its own frame, so the choice between up and down does not disturb left
            // and right. The first option is the one stored as 1.
            auto *f = par(p, x == 0 ? QStringLiteral("Vertical") : QStringLiteral("Horizontal"), a.optPrimeiro[e][x],
                          nn[0], x == 0 ? QStringLiteral("Subir") : QStringLiteral("Esquerda"), a.optSegundo[e][x],
                          nn[1], x == 0 ? QStringLiteral("Descer") : QStringLiteral("Direita"));
            auto *cmb = nomeado(new QComboBox(f), nn[2]);
            // Steps of 5 mm from 0 to 50 give 11 entries whose index is the distance divided by 5;
            // carrega counts on that.
            for (int m = 0; m <= 50; m += 5)
                cmb->addItem(QString::number(m));
            static_cast<QBoxLayout *>(f->layout())->addWidget(new QLabel(QStringLiteral("Medida"), f));
            static_cast<QBoxLayout *>(f->layout())->addWidget(cmb);
            a.cmbMedida[e][x] = cmb;
            hp->addWidget(f);
        }
        abas->addTab(p, elementos[e]);
    }
    va->addWidget(abas);
    va->addWidget(new QLabel(QStringLiteral("As medidas do micro ajuste estão em milímetros"), fraAjuste));
    g->addWidget(fraAjuste, 3, 1);

    // Hidden boxes carry the file names: txtArqlogo the current logo, txtLogoVelho the one to
    // return to when a selection comes to nothing.
    a.txtArqlogo = nomeado(new QLineEdit(pagina), n.txtArqlogo);
    a.txtLogoVelho = nomeado(new QLineEdit(pagina), n.txtLogoVelho);
    a.txtArqlogo->hide();
    a.txtLogoVelho->hide();

    // toggled also fires when the code changes an option, so the frames follow carrega and
    // sem_logo as well as the user.
    for (QRadioButton *o : {a.optTipo1, a.optTipo2, a.optPapel1, a.optPapel2, a.optLogo1, a.optLogo2})
        connect(o, &QRadioButton::toggled, this, [this, &a] { visibilidade(a); });
    // The size text follows the slider; the picture itself keeps its preview size.
    connect(a.Slider1, &QSlider::valueChanged, this, [this, &a] { texto_medida(a); });
    connect(a.cmdSelecionaLogo, &QPushButton::clicked, this, [this, &a] { seleciona_logo(a); });
    connect(info, &QPushButton::clicked, this, [this] {
        frmInfoLogo janela(this);
        ui::execModal(&janela);
    });
}

// Fills one tab from m_parametros with the same defaults that le_config and calcula_envelope apply
// in printing, so an unset column looks here as it will print. For type, paper and footer anything
// but "1" selects the second option, an absent value included.
void frmConfigEnvelope::carrega(Aba &a)
{
    const int t = a.tipo;
    auto texto = [this, t](const char *c) {
        const QVariant v = m_parametros.value(coluna(QString::fromLatin1(c), t));
        return v.isNull() ? QString() : v.toString();
    };
    auto numero = [this, t](const char *c, int padrao) {
        bool ok = false;
        const int n = m_parametros.value(coluna(QString::fromLatin1(c), t)).toInt(&ok);
        return ok ? n : padrao;
    };
    (texto("tipoenvelope") == QLatin1String("1") ? a.optTipo1 : a.optTipo2)->setChecked(true);
    (texto("tipopapel") == QLatin1String("1") ? a.optPapel1 : a.optPapel2)->setChecked(true);
    (texto("rodape") == QLatin1String("1") ? a.optRodape1 : a.optRodape2)->setChecked(true);
    // A tray code outside 1 to 3 falls on index 1, the right-hand tray; an unset column reads as 0
    // and goes the same way.
    const int bandeja = texto("bandeja").toInt();
    a.optBandeja[(bandeja >= 1 && bandeja <= 3) ? bandeja - 1 : 1]->setChecked(true);
    const QString detecta = texto("impdetecta");
    (detecta.isEmpty() || detecta == QLatin1String("N") ? a.optNaoDetecta : a.optSimDetecta)->setChecked(true);
    // A stored scale beyond the slider is shown at the nearest end, while printing uses it as
    // stored.
    a.Slider1->setValue(qBound(0, numero("escala", 5), 5));
    a.txtLargura->setText(QString::number(numero("largura", 0)));
    a.txtAltura->setText(QString::number(numero("altura", 0)));
    for (int e = 0; e < 3; ++e)
        for (int x = 0; x < 2; ++x) {
            // Only 1 means up or left; a missing direction gives 0 here and selects down or right,
            // as deslocamento does.
            const QVariant d = m_parametros.value(
                envelopes::coluna_ajuste('d', envelopes::Elemento(e), envelopes::Eixo(x), t));
            (d.toInt() == 1 ? a.optPrimeiro[e][x] : a.optSegundo[e][x])->setChecked(true);
            const int m = m_parametros
                              .value(envelopes::coluna_ajuste('m', envelopes::Elemento(e), envelopes::Eixo(x), t))
                              .toInt();
            // The list knows steps of 5 only: a stored 12 is shown as 10, and 60 as the last
            // entry, 50.
            a.cmbMedida[e][x]->setCurrentIndex(qBound(0, m / 5, 10));
        }
    // The file name is taken over only while the logo is switched on. A picture that cannot be
    // read leaves a.logo null but keeps the name, which the constructor then uses for its warning.
    if (texto("logo") == QLatin1String("1")) {
        a.optLogo1->setChecked(true);
        const QString arquivo = texto("arqlogo");
        a.txtArqlogo->setText(arquivo);
        if (!arquivo.isEmpty() && carregaFigura(arquivo, &a.logo))
            mostra_figura(a);
    } else {
        a.optLogo2->setChecked(true);
    }
    // Settles the frames once all the options are in place, whatever signals came before.
    visibilidade(a);
}

void frmConfigEnvelope::visibilidade(Aba &a)
{
    // Orientation and measures matter only for a custom envelope, as the standard one has both
    // fixed. The two paper drawings sit inside fraMedidas, so they are seen only when that frame
    // is.
    const bool personalizado = a.optTipo2->isChecked();
    a.fraPapel->setVisible(personalizado);
    a.fraMedidas->setVisible(personalizado);
    a.imgRetrato->setVisible(a.optPapel1->isChecked());
    a.imgPaisagem->setVisible(a.optPapel2->isChecked());
    a.fraLogo->setVisible(a.optLogo1->isChecked());
}

void frmConfigEnvelope::mostra_figura(Aba &a)
{
    if (a.logo.isNull()) {
        a.imgLogo->clear();
        return;
    }
    const double W = a.logo.width();
    const double H = a.logo.height();
    // A wide picture is fitted to 1600 twips across and any other to 800 high: 400 x 200 gives
    // 1600 x 800, and 200 x 400 gives 400 x 800. The size already has the picture's proportions,
    // so the scaling may ignore them.
    const QSize tamanho = W > H ? QSize(widgets::twipsToPixels(1600), widgets::twipsToPixels(int(1600 * H / W)))
                                : QSize(widgets::twipsToPixels(int(800 * W / H)), widgets::twipsToPixels(800));
    a.imgLogo->setPixmap(QPixmap::fromImage(a.logo.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    texto_medida(a);
}

void frmConfigEnvelope::texto_medida(Aba &a)
{
    if (a.logo.isNull())
        return;
    const double W = a.logo.width();
    const double H = a.logo.height();
    // The arithmetic must match tamanho_logo, or the window would promise a size the envelope does
    // not get. Slider 2 means 3 cm, so a 100 x 200 picture reads "1,50 cm x 3,00 cm".
    const double lado = a.Slider1->value() + 1;
    const double largura = W > H ? lado : lado * W / H;
    const double altura = W > H ? lado * H / W : lado;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    a.lblMedidaLogo->setText(br.toString(largura, 'f', 2) + QStringLiteral(" cm x ") + br.toString(altura, 'f', 2)
                             + QStringLiteral(" cm"));
}

void frmConfigEnvelope::seleciona_logo(Aba &a)
{
    // The current name is put aside and the box emptied, so that an empty box afterwards means
    // nothing was chosen.
    a.txtLogoVelho->setText(a.txtArqlogo->text());
    a.txtArqlogo->clear();
    // Set before the chooser is made: logo_escolhido and sem_logo use it to find this tab.
    wn_logo = a.tipo;
    frmSelecionaLogo escolha(this);
    // With no candidate file the dialog is not opened at all; the user is told where to put the
    // picture, and the tab is switched to printing no logo.
    if (escolha.vazia()) {
        Rotinas::mensagem_aviso(QStringLiteral("Não foi encontrado nenhum arquivo que possa conter seu logotipo na pasta ")
                                + Rotinas::wc_pasta_sistema + QStringLiteral(". Salve seu logotipo na pasta ")
                                + Rotinas::wc_pasta_sistema
                                + QStringLiteral(" e depois retorne a esta opção para selecioná-lo. Se você está "
                                                 "utilizando o ")
                                + Rotinas::wc_nome_sistema + QStringLiteral(" em Rede, salve o logotipo na pasta ")
                                + Rotinas::wc_pasta_sistema + QStringLiteral(" do seu Servidor."));
        sem_logo();
    } else {
        ui::execModal(&escolha);
    }
    // Nothing was chosen: the old name returns, and a.logo has not been touched, so name and
    // preview still agree.
    if (a.txtArqlogo->text().isEmpty()) {
        a.txtArqlogo->setText(a.txtLogoVelho->text());
        return;
    }
    QImage figura;
    // The new file is read into a local image first, so a failed read leaves the tab with its old
    // name and picture.
    if (!carregaFigura(a.txtArqlogo->text(), &figura)) {
        Rotinas::mensagem_aviso(QStringLiteral("Erro na seleção de arquivo !"));
        a.txtArqlogo->setText(a.txtLogoVelho->text());
        return;
    }
    a.logo = figura;
    mostra_figura(a);
}

void frmConfigEnvelope::logo_escolhido(const QString &arquivo)
{
    // Any wn_logo other than 1 means the second tab.
    aba[wn_logo == 1 ? 0 : 1].txtArqlogo->setText(arquivo);
}

void frmConfigEnvelope::sem_logo()
{
    // The change of option fires toggled, and visibilidade then hides the logo frame.
    aba[wn_logo == 1 ? 0 : 1].optLogo2->setChecked(true);
}

QString frmConfigEnvelope::valida(const Aba &a) const
{
    // The standard envelope has a fixed size, so its hidden boxes are not judged.
    if (!a.optTipo2->isChecked())
        return {};
    const QString tipo = tipoMsg(a.tipo);
    // A text that gives no value gets the box's own message; a blank box passes here and is caught
    // below as 0.
    for (const widgets::CountBox *c : {a.txtLargura, a.txtAltura})
        if (!c->isBlank() && !c->value())
            return c->refusal() + tipo;
    const int W = a.txtLargura->value().value_or(0);
    const int H = a.txtAltura->value().value_or(0);
    if (W == 0 || H == 0)
        return QStringLiteral("Para Envelope Personalizado deve ser informada a largura e a altura do envelope.") + tipo;
    // Orientation is checked before size, so 200 x 150 is refused for its proportions. The upper
    // limits also suit calcula_envelope: a width up to 215 mm keeps the tray gap 21.5 - W / 10
    // from going negative.
    if (a.optPapel1->isChecked()) {
        if (H < W)
            return QStringLiteral("Para orientação do papel como Retrato, a largura deve ser menor do que a altura.") + tipo;
        if (W < 100 || H < 150)
            return QStringLiteral("O tamanho mínimo permitido para envelope Retrato é de 100mm de Largura por 150mm "
                                  "de Altura.")
                + tipo;
        if (W > 215 || H > 310)
            return QStringLiteral("O tamanho máximo permitido para envelope Retrato é de 215mm de Largura por 310mm "
                                  "de Altura.")
                + tipo;
        return {};
    }
    // In landscape the roles swap: a height up to 215 mm bounds the tray gap, and a width up to
    // 310 mm keeps (310 - L) / 10 at 0 or more. A 248 x 185 envelope passes.
    if (H > W)
        return QStringLiteral("Para orientação do papel como Paisagem, a largura deve ser maior do que a altura.") + tipo;
    if (W < 150 || H < 100)
        return QStringLiteral("O tamanho mínimo permitido para envelope Paisagem é de 150mm de Largura por 100mm de "
                              "Altura.")
            + tipo;
    if (W > 310 || H > 215)
        return QStringLiteral("O tamanho máximo permitido para envelope Paisagem é de 310mm de Largura por 215mm de "
                              "Altura.")
            + tipo;
    return {};
}

QVariantMap frmConfigEnvelope::valores(const Aba &a) const
{
    // Collects one tab as pairs of column and value; the keys come from coluna, so type 2 lands in
    // its own columns.
    const int t = a.tipo;
    QVariantMap v;
    auto poe = [&v, t](const char *c, const QVariant &valor) { v.insert(coluna(QString::fromLatin1(c), t), valor); };
    // With the standard envelope, orientation and measures are left out of the map, so the stored
    // custom values stay in the row and are there again when the user switches back.
    if (a.optTipo1->isChecked()) {
        poe("tipoenvelope", QStringLiteral("1"));
    } else {
        poe("tipoenvelope", QStringLiteral("2"));
        poe("tipopapel", a.optPapel1->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
        poe("largura", a.txtLargura->value().value_or(0));
        poe("altura", a.txtAltura->value().value_or(0));
    }
    poe("rodape", a.optRodape1->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    if (a.optLogo1->isChecked()) {
        poe("logo", QStringLiteral("1"));
        poe("escala", a.Slider1->value());
        poe("arqlogo", a.txtArqlogo->text());
    } else {
        // Switching the logo off also resets the scale to 5 and empties the stored name; the
        // picture file is left alone.
        poe("logo", QStringLiteral("2"));
        poe("escala", 5);
        poe("arqlogo", QStringLiteral(""));
    }
    for (int i = 0; i < 3; ++i)
        if (a.optBandeja[i]->isChecked())
            poe("bandeja", QString::number(i + 1));
    poe("impdetecta", a.optNaoDetecta->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    for (int e = 0; e < 3; ++e)
        for (int x = 0; x < 2; ++x) {
            // Stored the way carrega reads it: 1 for the first option, up or left, and 2 for the
            // second.
            v.insert(envelopes::coluna_ajuste('d', envelopes::Elemento(e), envelopes::Eixo(x), t),
                     a.optPrimeiro[e][x]->isChecked() ? 1 : 2);
            // The entry's text is the distance in mm itself, not its index.
            v.insert(envelopes::coluna_ajuste('m', envelopes::Elemento(e), envelopes::Eixo(x), t),
                     a.cmbMedida[e][x]->currentText().toInt());
        }
    return v;
}

void frmConfigEnvelope::confirma()
{
    // After a failed read the controls show defaults, and saving those would overwrite settings
    // the user never saw.
    if (!m_leitura.allowsSave(this))
        return;
    // Both tabs are checked, the one out of view included, and the first error ends the attempt
    // before anything is written.
    for (Aba &a : aba) {
        const QString erro = valida(a);
        if (!erro.isEmpty()) {
            Rotinas::mensagem_aviso(erro);
            // The tab comes forward first, so that the box given the focus is in view. The width
            // gets it when it has no usable number, otherwise the height.
            SSTEnvelope->setCurrentIndex(a.tipo - 1);
            (a.txtLargura->value().value_or(0) == 0 ? a.txtLargura : a.txtAltura)->setFocus();
            return;
        }
    }
    // A second pass, so a size error on either tab is reported before a missing logo.
    for (Aba &a : aba)
        if (a.optLogo1->isChecked() && a.txtArqlogo->text().isEmpty()) {
            Rotinas::mensagem_aviso(
                QStringLiteral("Você deve selecionar a imagem correspondente ao logotipo de sua corretora. ")
                + tipoMsg(a.tipo));
            SSTEnvelope->setCurrentIndex(a.tipo - 1);
            a.cmdSelecionaLogo->setFocus();
            return;
        }
    QVariantMap v = valores(aba[0]);
    // The two maps share no key: type 2 columns begin with "o", and impdetecta ends in 1 or 2. One
    // map can therefore hold both types for a single write.
    v.insert(valores(aba[1]));
    // Only what was changed here is written, so two workstations setting
    // up different envelope types keep each other's settings; a setting
    // another workstation changed since this window read it is refused.
    db::RowSnapshot lido{QStringLiteral("parametros"), QStringLiteral("rowid"), m_parametros.value(QStringLiteral("linha_parametros")),
                         {}, {}, true, false, {}};
    // columns and values run in parallel, and the values are those read when the window opened,
    // not the edited ones; a difference from them in the table is what shows another workstation's
    // change.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        lido.columns << it.key();
        lido.values << m_parametros.value(it.key().toLower());
    }
    db::Connection c(Rotinas::wc_caminho_dados);
    QString erro;
    bool outraEstacao = false;
    // A refused or failed write leaves the window open with the edits in place; outraEstacao lets
    // the message tell the two cases apart.
    if (!parametros::grava_linha(c, lido, v, QStringLiteral("A configuração do envelope foi alterada"), &erro,
                                 &outraEstacao)) {
        ui::recusaGravacao(this, erro, outraEstacao);
        return;
    }
    accept();
}

void frmConfigEnvelope::cancela()
{
    // Asked whether or not anything was changed; any answer but Yes keeps the window open.
    if (ui::perguntaArriscada(this, QStringLiteral("Pode sair sem gravar ?"), QStringLiteral("Sair"),
                              ui::Buttons::YesNo, ui::Icon::Question)
        == ui::Answer::Yes)
        reject();
}

