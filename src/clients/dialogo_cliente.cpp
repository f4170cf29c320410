/*
 * Builds the client dialog for a new client, for a change and for a renewal, and moves data
 * between its boxes and the cursor the caller lends it. The constructor lays out the widgets first
 * and, unless the client is new, then fills them from the cursor's current row. While filling, it
 * notes for the text boxes, the number and the postal codes whether the box really shows the
 * stored value, and for dates whether one was there. The confirm step reads those notes to decide
 * which columns go into the save, so loading and saving must handle the same columns in the same
 * way. Switching person or document type rewrites some boxes, which is why loading sets the types
 * before the values.
 */
#include "dialogo_cliente.h"

#include "platform/widgets/numberboxes.h"

#include "controles.h"
#include "common/documentos.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "consultas_clientes.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/picturebutton.h"
#include "regras_clientes.h"
#include "shell/frmCalendario.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using controles::caixa;
using controles::rotulo;

using widgets::MaskedBox;

namespace {

// The mask text decides the class: the date mask yields a DateBox, while the CPF, CNPJ and CEP
// masks yield a plain MaskedBox. Callers therefore have to pass clientes::mascara_data itself for
// a date field.
MaskedBox *mascarada(QWidget *parent, const QString &nome, const QString &mascara)
{
    // Dates are the program's date box; the dialog's own checks word the refusals.
    auto *b = mascara == clientes::mascara_data ? new widgets::DateBox(parent, nome) : new MaskedBox(mascara, parent);
    // The plain MaskedBox is not given nome when it is made, so the name is set here for both
    // kinds.
    b->setObjectName(nome);
    return b;
}

} // namespace

// The cursor is kept as a bare pointer and is not made a child, so it must stay alive while the
// dialog is in use. For a change or a renewal it must already stand on the client's row, because
// the row is read before the constructor returns.
DialogoCliente::DialogoCliente(QWidget *parent, db::DataControl *cursor, Modo modo)
    : QDialog(parent)
    , m_cursor(cursor)
    , m_modo(modo)
{
    const bool inclusao = modo == Modo::Inclusao;
    // A renewal differs from a change only in the object name here; the window title is the same
    // for both.
    setObjectName(inclusao ? QStringLiteral("frmIncluiCliente")
                           : modo == Modo::Alteracao ? QStringLiteral("frmAlteraCliente")
                                                     : QStringLiteral("frmAlteraCliente2"));
    setWindowTitle(inclusao ? QStringLiteral("Inclui Cliente") : QStringLiteral("Altera Cliente"));
    monta_tela();

    // Must exist before carrega(), which ends by asking duplicidade() about the loaded number, and
    // that query runs through this control. It is separate from m_cursor so that the search does
    // not move the row being edited.
    dtaDuplica = new db::DataControl(this);
    dtaDuplica->setObjectName(QStringLiteral("dtaDuplica"));
    dtaDuplica->setDatabaseName(Rotinas::wc_caminho_dados);

    // A new client has no row to read, so m_cursor is first used when confirma() adds the record.
    if (!inclusao)
        carrega();
}

// Works in a fixed order: create the widgets, set the starting choices, connect the signals, then
// build the Enter and Tab orders. The starting choices come before the connects, so they run no
// handler; the Enter map and the Tab list need all their widgets to exist.
void DialogoCliente::monta_tela()
{
    auto *principal = new QVBoxLayout(this);
    sstIncluiCliente = new QTabWidget(this);
    sstIncluiCliente->setObjectName(QStringLiteral("sstIncluiCliente"));
    principal->addWidget(sstIncluiCliente);

    // Tab 0: basic data.
    auto *tab0 = new QWidget;
    auto *g0 = new QVBoxLayout(tab0);
    auto *fraDadosCliente = new QGroupBox(tab0);
    fraDadosCliente->setObjectName(QStringLiteral("fraDadosCliente"));
    auto *gd = new QGridLayout(fraDadosCliente);
    txtNome = caixa(fraDadosCliente, QStringLiteral("txtNome"), 50);
    lblNascimento = rotulo(fraDadosCliente, QStringLiteral("Nascimento"), QStringLiteral("lblNascimento"));
    mskNascimento = mascarada(fraDadosCliente, QStringLiteral("mskNascimento"), clientes::mascara_data);
    cmdNascimento = botao_calendario(fraDadosCliente, QStringLiteral("cmdNascimento"));
    gd->addWidget(rotulo(fraDadosCliente, QStringLiteral("Nome")), 0, 0);
    gd->addWidget(txtNome, 1, 0, 1, 4);
    gd->addWidget(lblNascimento, 0, 4);
    gd->addWidget(mskNascimento, 1, 4);
    gd->addWidget(cmdNascimento, 1, 5);
    gd->setColumnStretch(0, 1);
    g0->addWidget(fraDadosCliente);

    auto *linha = new QHBoxLayout;
    auto *fraPessoa = new QGroupBox(QStringLiteral(" Pessoa "), tab0);
    fraPessoa->setObjectName(QStringLiteral("fraPessoa"));
    auto *gp = new QGridLayout(fraPessoa);
    // Qt keeps radio buttons with the same parent mutually exclusive. Each of the three choices in
    // this dialog therefore has its own group box as parent; moving a button to another parent
    // would change which buttons it switches off.
    optFisica = new QRadioButton(QStringLiteral("Física"), fraPessoa);
    optFisica->setObjectName(QStringLiteral("optFisica"));
    optJuridica = new QRadioButton(QStringLiteral("Jurídica"), fraPessoa);
    optJuridica->setObjectName(QStringLiteral("optJuridica"));
    lblCPF = rotulo(fraPessoa, QStringLiteral("CPF"), QStringLiteral("lblCPF"));
    mskCPF = mascarada(fraPessoa, QStringLiteral("mskCPF"), Rotinas::mascara_cpf);
    gp->addWidget(optFisica, 0, 0);
    gp->addWidget(optJuridica, 0, 1);
    gp->addWidget(lblCPF, 1, 0);
    gp->addWidget(mskCPF, 2, 0, 1, 2);
    // Sized for the CNPJ pattern of 18 characters, the longer of the two, because troca_pessoa()
    // swaps the mask in this same box and does not resize it.
    widgets::fitText(mskCPF, QStringLiteral("00.000.000/0000-00"));
    linha->addWidget(fraPessoa);

    // Kept as a member because troca_pessoa() hides the whole frame for a company.
    fraDocumentos = new QGroupBox(QStringLiteral(" Tipo de Documento "), tab0);
    fraDocumentos->setObjectName(QStringLiteral("fraDocumentos"));
    auto *gdoc = new QGridLayout(fraDocumentos);
    optRG = new QRadioButton(QStringLiteral("RG"), fraDocumentos);
    optRG->setObjectName(QStringLiteral("optRG"));
    optRNE = new QRadioButton(QStringLiteral("RNE"), fraDocumentos);
    optRNE->setObjectName(QStringLiteral("optRNE"));
    optOutro = new QRadioButton(QStringLiteral("Outro"), fraDocumentos);
    optOutro->setObjectName(QStringLiteral("optOutro"));
    txtdescrdoc = caixa(fraDocumentos, QStringLiteral("txtdescrdoc"), 10);
    txtnumdoc = caixa(fraDocumentos, QStringLiteral("txtnumdoc"), 15);
    txtOrgaoDoc = caixa(fraDocumentos, QStringLiteral("txtOrgaoDoc"), 10);
    lblDataEmissao = rotulo(fraDocumentos, QStringLiteral("Data Emissão"), QStringLiteral("lblDataEmissao"));
    mskDatadoc = mascarada(fraDocumentos, QStringLiteral("mskDatadoc"), clientes::mascara_data);
    cmdDatadoc = botao_calendario(fraDocumentos, QStringLiteral("cmdDatadoc"));
    gdoc->addWidget(optRG, 0, 0);
    gdoc->addWidget(optRNE, 0, 1);
    gdoc->addWidget(optOutro, 0, 2);
    gdoc->addWidget(rotulo(fraDocumentos, QStringLiteral("Documento")), 1, 0);
    gdoc->addWidget(rotulo(fraDocumentos, QStringLiteral("Número")), 1, 1);
    gdoc->addWidget(rotulo(fraDocumentos, QStringLiteral("Órgão Emissor")), 1, 2);
    gdoc->addWidget(lblDataEmissao, 1, 3);
    gdoc->addWidget(txtdescrdoc, 2, 0);
    gdoc->addWidget(txtnumdoc, 2, 1);
    gdoc->addWidget(txtOrgaoDoc, 2, 2);
    gdoc->addWidget(mskDatadoc, 2, 3);
    gdoc->addWidget(cmdDatadoc, 2, 4);
    gdoc->setColumnStretch(1, 1);
    linha->addWidget(fraDocumentos, 1);
    // Takes the room of the hidden documents frame for a company.
    linha->addStretch();
    g0->addLayout(linha);

    auto *fraEnderecos = new QWidget(tab0);
    auto *ge = new QGridLayout(fraEnderecos);
    ge->setContentsMargins(0, 0, 0, 0);
    lblEnd1 = rotulo(fraEnderecos, QStringLiteral("Endereço Residencial"), QStringLiteral("lblEnd1"));
    lblEnd2 = rotulo(fraEnderecos, QStringLiteral("Endereço Comercial"), QStringLiteral("lblEnd2"));
    txtEndereco = caixa(fraEnderecos, QStringLiteral("txtEndereco"), 50);
    txtBairro = caixa(fraEnderecos, QStringLiteral("txtBairro"), 30);
    txtCidade = caixa(fraEnderecos, QStringLiteral("txtCidade"), 30);
    txtEstado = caixa(fraEnderecos, QStringLiteral("txtEstado"), 2);
    mskCep = mascarada(fraEnderecos, QStringLiteral("mskCep"), clientes::mascara_cep);
    txtoEndereco = caixa(fraEnderecos, QStringLiteral("txtoEndereco"), 50);
    txtoBairro = caixa(fraEnderecos, QStringLiteral("txtoBairro"), 30);
    txtoCidade = caixa(fraEnderecos, QStringLiteral("txtoCidade"), 30);
    txtoEstado = caixa(fraEnderecos, QStringLiteral("txtoEstado"), 2);
    mskoCep = mascarada(fraEnderecos, QStringLiteral("mskoCep"), clientes::mascara_cep);
    // Each address takes two grid rows, labels above boxes. The first pass uses rows 0 and 1, the
    // second rows 2 and 3, and r ends at 4, so the phone and e-mail labels land on row 4 and their
    // boxes on row 5.
    int r = 0;
    for (const auto &[lbl, e, b, c, uf, cep] :
         {std::tuple{lblEnd1, txtEndereco, txtBairro, txtCidade, txtEstado, mskCep},
          std::tuple{lblEnd2, txtoEndereco, txtoBairro, txtoCidade, txtoEstado, mskoCep}}) {
        ge->addWidget(lbl, r, 0);
        ge->addWidget(rotulo(fraEnderecos, QStringLiteral("Bairro")), r, 1);
        ge->addWidget(rotulo(fraEnderecos, QStringLiteral("Cidade")), r, 2);
        ge->addWidget(rotulo(fraEnderecos, QStringLiteral("UF")), r, 3);
        ge->addWidget(rotulo(fraEnderecos, QStringLiteral("CEP")), r, 4);
        ge->addWidget(e, r + 1, 0);
        ge->addWidget(b, r + 1, 1);
        ge->addWidget(c, r + 1, 2);
        ge->addWidget(uf, r + 1, 3);
        ge->addWidget(cep, r + 1, 4);
        r += 2;
    }
    ge->setColumnStretch(0, 5);
    ge->setColumnStretch(1, 3);
    ge->setColumnStretch(2, 3);
    txtfones = caixa(fraEnderecos, QStringLiteral("txtfones"), 50);
    txtemail = caixa(fraEnderecos, QStringLiteral("txtemail"), 50);
    ge->addWidget(rotulo(fraEnderecos, QStringLiteral("Fones")), r, 0);
    ge->addWidget(rotulo(fraEnderecos, QStringLiteral("Email")), r, 1);
    ge->addWidget(txtfones, r + 1, 0);
    ge->addWidget(txtemail, r + 1, 1, 1, 4);
    g0->addWidget(fraEnderecos);

    auto *baixo = new QHBoxLayout;
    auto *colObs = new QVBoxLayout;
    colObs->addWidget(rotulo(tab0, QStringLiteral("Observações")));
    txtobs = new QPlainTextEdit(tab0);
    txtobs->setObjectName(QStringLiteral("txtobs"));
    txtobs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this the Tab key would put a tab character into the notes instead of moving on to
    // the next widget.
    txtobs->setTabChangesFocus(true);
    colObs->addWidget(txtobs);
    baixo->addLayout(colObs, 1);
    auto *Frame2 = new QGroupBox(QStringLiteral("Mala direta usar endereço :"), tab0);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *gm = new QVBoxLayout(Frame2);
    optResidencial = new QRadioButton(QStringLiteral("Residencial"), Frame2);
    optResidencial->setObjectName(QStringLiteral("optResidencial"));
    optComercial = new QRadioButton(QStringLiteral("Comercial"), Frame2);
    optComercial->setObjectName(QStringLiteral("optComercial"));
    gm->addWidget(optResidencial);
    gm->addWidget(optComercial);
    baixo->addWidget(Frame2);
    g0->addLayout(baixo);
    sstIncluiCliente->addTab(tab0, QStringLiteral("Cadastro Básico"));

    // Tab 1: the natural person's further data.
    auto *tab1 = new QWidget;
    auto *g1 = new QVBoxLayout(tab1);
    auto *Frame1 = new QGroupBox(tab1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *gf = new QGridLayout(Frame1);
    cmbSexo = new QComboBox(Frame1);
    cmbSexo->setObjectName(QStringLiteral("cmbSexo"));
    cmbEcivil = new QComboBox(Frame1);
    cmbEcivil->setObjectName(QStringLiteral("cmbEcivil"));
    // The combos are editable so that an item can be typed, but NoInsert keeps Enter from adding
    // the typed text as a new item. The item positions are what gets translated to stored codes,
    // so the list must not grow.
    for (QComboBox *c : {cmbSexo, cmbEcivil}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    // The order of the items is part of the data format: carrega() and confirma() map 0 to no
    // value, 1 to M and 2 to F. For the marital status, positions 1 to 4 are stored as the digits
    // 1 to 4. New items may only go at the end, with both methods extended.
    cmbSexo->addItems({QStringLiteral("Não informado"), QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    cmbEcivil->addItems({QStringLiteral("Não informado"), QStringLiteral("Solteiro(a)"), QStringLiteral("Casado(a)"),
                         QStringLiteral("Separado(a) ou Divorciado(a)"), QStringLiteral("Viúvo(a)")});
    // Qt selects the first item when a combo is filled, so the choice is taken back here. It is
    // then set by carrega() for a stored client, or by showEvent() for a new one.
    cmbSexo->setCurrentIndex(-1);
    cmbEcivil->setCurrentIndex(-1);
    txtProfissao = caixa(Frame1, QStringLiteral("txtProfissao"), 30);
    txtCnh = caixa(Frame1, QStringLiteral("txtCnh"), 15);
    mskExame = mascarada(Frame1, QStringLiteral("mskExame"), clientes::mascara_data);
    cmdExame = botao_calendario(Frame1, QStringLiteral("cmdExame"));
    mskPrimeira = mascarada(Frame1, QStringLiteral("mskPrimeira"), clientes::mascara_data);
    cmdPrimeira = botao_calendario(Frame1, QStringLiteral("cmdPrimeira"));
    gf->addWidget(rotulo(Frame1, QStringLiteral("Sexo")), 0, 0);
    gf->addWidget(cmbSexo, 1, 0);
    gf->addWidget(rotulo(Frame1, QStringLiteral("Estado Civil")), 0, 1);
    gf->addWidget(cmbEcivil, 1, 1);
    gf->addWidget(rotulo(Frame1, QStringLiteral("Profissão")), 2, 0);
    gf->addWidget(txtProfissao, 3, 0);
    gf->addWidget(rotulo(Frame1, QStringLiteral("Número CNH")), 2, 1);
    gf->addWidget(txtCnh, 3, 1);
    // The layout is returned without a parent; addLayout() of the grid below takes ownership of
    // it.
    auto comBotao = [](MaskedBox *data, QToolButton *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(data);
        h->addWidget(b);
        h->addStretch();
        return h;
    };
    gf->addWidget(rotulo(Frame1, QStringLiteral("Data de Validade Exame")), 4, 0);
    gf->addLayout(comBotao(mskExame, cmdExame), 5, 0);
    gf->addWidget(rotulo(Frame1, QStringLiteral("Data da Primeira Habilitação")), 4, 1);
    gf->addLayout(comBotao(mskPrimeira, cmdPrimeira), 5, 1);
    g1->addWidget(Frame1);
    g1->addStretch();
    sstIncluiCliente->addTab(tab1, QStringLiteral("Outras Informações"));

    // The three square buttons; none is the default or the cancel button.
    auto *botoes = new QHBoxLayout;
    auto botao = [this](const QString &nome, const QString &texto, QStyle::StandardPixmap icone) {
        auto *b = new widgets::PictureButton(style()->standardIcon(icone), texto, this);
        b->setObjectName(nome);
        return b;
    };
    auto *cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), QStyle::SP_DialogOkButton);
    auto *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton);
    auto *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    botoes->addStretch();
    botoes->addWidget(cmdConfirma);
    botoes->addWidget(cmdCancela);
    botoes->addWidget(cmdAjuda);
    principal->addLayout(botoes);
    // The hidden box only carries the text that the help button hands to mostra_ajuda(): 711 for a
    // new client, 712 for a change or a renewal.
    txtHelp = new QLineEdit(m_modo == Modo::Inclusao ? QStringLiteral("711") : QStringLiteral("712"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    // Initial state: natural person, RG, residential mailing address.
    optFisica->setChecked(true);
    optRG->setChecked(true);
    // Written by hand because troca_documento() is not connected yet. The two lines must match its
    // RG branch.
    txtdescrdoc->setText(QStringLiteral("RG"));
    txtdescrdoc->setReadOnly(true);
    optResidencial->setChecked(true);

    // One switch makes both buttons emit toggled, one going off and one going on. Acting only on
    // the one going on runs troca_pessoa() once per switch.
    connect(optFisica, &QRadioButton::toggled, this, [this](bool on) { if (on) troca_pessoa(); });
    connect(optJuridica, &QRadioButton::toggled, this, [this](bool on) { if (on) troca_pessoa(); });
    for (QRadioButton *o : {optRG, optRNE, optOutro})
        connect(o, &QRadioButton::toggled, this, [this](bool on) { if (on) troca_documento(); });
    // Every change of the text asks for duplicates, whether typed or set by code. m_carregando
    // holds this back while carrega() fills the box, since the load makes its own check afterwards
    // without emptying the box.
    connect(mskCPF, &QLineEdit::textChanged, this, [this] {
        if (!m_carregando)
            duplicidade(true);
    });
    // Going back to tab 0 emits currentChanged again, now with tab 0, so the condition fails and
    // nothing loops. The switch back comes before the message, so the warning appears over the
    // basic data.
    connect(sstIncluiCliente, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1 && optJuridica->isChecked()) {
            sstIncluiCliente->setCurrentIndex(0);
            Rotinas::mensagem_aviso(QStringLiteral("Cadastro complementar somente para pessoa física !"));
        }
    });
    connect(cmdNascimento, &QToolButton::clicked, this, [this] { escolhe_data(mskNascimento); });
    connect(cmdDatadoc, &QToolButton::clicked, this, [this] { escolhe_data(mskDatadoc); });
    connect(cmdExame, &QToolButton::clicked, this, [this] { escolhe_data(mskExame); });
    connect(cmdPrimeira, &QToolButton::clicked, this, [this] { escolhe_data(mskPrimeira); });
    connect(cmdConfirma, &QAbstractButton::clicked, this, &DialogoCliente::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &DialogoCliente::cancela);
    ui::closeAsCancel(this, [this] { cancela(); });
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });

    for (MaskedBox *d : {mskNascimento, mskDatadoc, mskExame, mskPrimeira})
        widgets::fitText(d, QStringLiteral("00/00/0000"));
    for (MaskedBox *cep : {mskCep, mskoCep})
        widgets::fitText(cep, QStringLiteral("00000-000"));
    for (QLineEdit *uf : {txtEstado, txtoEstado})
        widgets::fitText(uf, QStringLiteral("WW"));
    for (QLineEdit *doc : {txtdescrdoc, txtOrgaoDoc})
        widgets::fitText(doc, QStringLiteral("SSP/SP0000"));
    setMinimumWidth(720);

    // The Enter chain; its targets that depend on the person type are
    // decided in proximo().
    const QList<QWidget *> cadeia{txtdescrdoc, txtnumdoc, txtOrgaoDoc, mskDatadoc, txtEndereco, txtBairro,
                                  txtCidade, txtEstado, mskCep, txtoEndereco, txtoBairro, txtoCidade,
                                  txtoEstado, mskoCep, txtfones, txtemail, txtobs};
    // Each box is mapped to the one after it, so 17 boxes give 16 entries. The last entry leads
    // from txtemail to txtobs, and txtobs gets none of its own.
    for (int i = 0; i + 1 < cadeia.size(); ++i)
        m_enter.insert(cadeia[i], cadeia[i + 1]);
    // The birth date is not part of the long chain because the next stop, the CPF, needs a target
    // that depends on the person type.
    m_enter.insert(mskNascimento, mskCPF);
    const QList<QWidget *> cadeia1{cmbSexo, cmbEcivil, txtProfissao, txtCnh, mskExame, mskPrimeira};
    for (int i = 0; i + 1 < cadeia1.size(); ++i)
        m_enter.insert(cadeia1[i], cadeia1[i + 1]);
    // The null targets only put these two boxes in the map, so that eventFilter() takes their
    // Enter key. proximo() then works out where to go.
    for (QWidget *w : {static_cast<QWidget *>(txtNome), static_cast<QWidget *>(mskCPF)})
        m_enter.insert(w, nullptr);
    for (QObject *o : m_enter.keys()) {
        if (o == txtobs)
            continue; // Enter there starts a new line.
        // The filter goes on exactly the widgets in the map. A widget left out of it keeps its
        // normal handling of Enter.
        o->installEventFilter(this);
        // In an editable combo the inner line edit has the focus and receives the keys, so it is
        // watched too; eventFilter() traces its events back to the combo.
        if (auto *c = qobject_cast<QComboBox *>(o); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    // Needed for the focus rule on this box whatever the Enter map holds. Qt does not call the
    // same filter twice for one object, so repeating the install does no harm.
    txtdescrdoc->installEventFilter(this);
    // Tab follows this list rather than the order of creation. The pairs are linked from first to
    // last, as setTabOrder() requires, so a new widget has to be inserted at its place in the
    // list. The calendar buttons are not listed.
    QWidget *ordem[] = {txtNome, mskNascimento, optFisica, optJuridica, mskCPF, optRG, optRNE, optOutro,
                        txtdescrdoc, txtnumdoc, txtOrgaoDoc, mskDatadoc, txtEndereco, txtBairro, txtCidade,
                        txtEstado, mskCep, txtoEndereco, txtoBairro, txtoCidade, txtoEstado, mskoCep,
                        txtfones, txtemail, txtobs, optResidencial, optComercial, cmbSexo, cmbEcivil,
                        txtProfissao, txtCnh, mskExame, mskPrimeira, cmdConfirma, cmdCancela, cmdAjuda};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
}

// The radio button itself is the state; there is no second flag to keep in step. Labels, masks,
// column names and Enter targets all follow from this answer.
bool DialogoCliente::fisica() const
{
    return optFisica->isChecked();
}

// Fits the screen to the chosen person type. Going to company also empties the birth date and the
// document boxes, and going back to person shows them again without restoring what was there. It
// touches only labels, visibility and the number's mask on the person side, so it may be called
// twice in a row, as happens when carrega() loads a company.
void DialogoCliente::troca_pessoa()
{
    if (fisica()) {
        lblCPF->setText(QStringLiteral("CPF"));
        // The mask is set only when it differs, so a repeated call leaves the box and its contents
        // alone.
        if (mskCPF->mask() != Rotinas::mascara_cpf)
            mskCPF->setMask(Rotinas::mascara_cpf);
        fraDocumentos->setVisible(true);
        lblNascimento->setVisible(true);
        mskNascimento->setVisible(true);
        cmdNascimento->setVisible(true);
        lblEnd1->setText(QStringLiteral("Endereço Residencial"));
        lblEnd2->setText(QStringLiteral("Endereço Comercial"));
        optResidencial->setText(QStringLiteral("Residencial"));
        optComercial->setText(QStringLiteral("Comercial"));
        return;
    }
    lblCPF->setText(QStringLiteral("CNPJ"));
    if (mskCPF->mask() != Rotinas::mascara_cnpj)
        mskCPF->setMask(Rotinas::mascara_cnpj);
    // These boxes are about to be hidden, so they are emptied to keep data of a person from being
    // saved unseen with a company. For the two dates confirma() has its own rule: the emptied box
    // does not erase the stored date.
    mskNascimento->clear();
    txtdescrdoc->clear();
    txtnumdoc->clear();
    txtOrgaoDoc->clear();
    mskDatadoc->clear();
    // Checking a button that is already checked emits no toggled, so with RG selected the handler
    // has to be called directly. With another type selected, setChecked() triggers it. Either way
    // txtdescrdoc, emptied just above, holds RG again afterwards.
    if (optRG->isChecked())
        troca_documento();
    else
        optRG->setChecked(true);
    fraDocumentos->setVisible(false);
    lblNascimento->setVisible(false);
    mskNascimento->setVisible(false);
    cmdNascimento->setVisible(false);
    lblEnd1->setText(QStringLiteral("Endereço 1"));
    lblEnd2->setText(QStringLiteral("Endereço 2"));
    optResidencial->setText(QStringLiteral("Endereço 1"));
    optComercial->setText(QStringLiteral("Endereço 2"));
}

// For RG and RNE the description is fixed text and locked; for another document it is emptied and
// opened for typing. Because it overwrites txtdescrdoc each time, a stored description must be
// loaded after the type is chosen. One date box serves for both meanings, so only its label
// changes: issue date, or validity for an RNE.
void DialogoCliente::troca_documento()
{
    if (optRG->isChecked()) {
        txtdescrdoc->setText(QStringLiteral("RG"));
        txtdescrdoc->setReadOnly(true);
        lblDataEmissao->setText(QStringLiteral("Data Emissão"));
    } else if (optRNE->isChecked()) {
        txtdescrdoc->setText(QStringLiteral("RNE"));
        txtdescrdoc->setReadOnly(true);
        lblDataEmissao->setText(QStringLiteral("Data Validade"));
    } else {
        txtdescrdoc->clear();
        txtdescrdoc->setReadOnly(false);
        lblDataEmissao->setText(QStringLiteral("Data Emissão"));
    }
}

// The renewal row names the client's code differently, so the mode picks the column. It reads the
// cursor's current row and is used only when the client already exists.
QVariant DialogoCliente::codigo_atual() const
{
    return m_cursor->value(m_modo == Modo::Renovacao ? QStringLiteral("cliente") : QStringLiteral("Código"));
}

// Returns true only when another client with the same number was found and reported. An empty mask
// and a failed read both give false, the latter after showing the database error. With avisaFoco
// the box is also emptied and focused, as suits typing; the load passes false so that the stored
// number stays on screen.
bool DialogoCliente::duplicidade(bool avisaFoco)
{
    const bool cpf = fisica();
    const QString numero = mskCPF->text();
    if (widgets::isEmptyMask(numero))
        return false;
    // The column name is one of these two fixed words and is placed in the SQL text, where arg()
    // replaces both places marked %1. The number itself is bound to the question mark.
    const QString coluna = cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj");
    // A new client has no row yet. For an existing one its own code is excluded, or its stored
    // number would count as a duplicate of itself.
    if (m_modo == Modo::Inclusao)
        dtaDuplica->setRecordSource(QStringLiteral("select %1,nome from clientes where %1 = ?").arg(coluna), {numero});
    else
        dtaDuplica->setRecordSource(
            QStringLiteral("select codigo,%1,nome from clientes where codigo <> ? and %1 = ?").arg(coluna),
            {codigo_atual(), numero});
    if (!dtaDuplica->refresh()) {
        ui::erroLeitura(this, dtaDuplica->lastError());
        return false;
    }
    if (dtaDuplica->recordCount() == 0)
        return false;
    Rotinas::mensagem_aviso((cpf ? QStringLiteral("Este CPF já foi cadastrado para o cliente ")
                                 : QStringLiteral("Este CNPJ já foi cadastrado para o cliente "))
                            + dtaDuplica->text(QStringLiteral("nome")) + QStringLiteral(" !"));
    if (avisaFoco) {
        // Setting the empty mask fires textChanged and enters this method again. That inner call
        // stops at the empty-mask test, so there is no second query or message.
        mskCPF->setText(cpf ? clientes::cpf_vazio : clientes::cnpj_vazio);
        mskCPF->setFocus();
    }
    return true;
}

// Notes the stored value beside what the box shows and whether the two agree. It has to run right
// after the box is filled, before the user can touch it, because the text shown now is what
// grava_coluna() later compares with.
void DialogoCliente::registra_carga(QWidget *w, const QVariant &gravado)
{
    Carga c;
    // Null and empty text are treated alike, so a Null column in an empty box counts as shown
    // correctly.
    c.gravado = gravado.isNull() ? QString() : gravado.toString();
    c.mostrado = texto_caixa(w);
    // An empty masked box may still show the characters of its mask, so a stored empty value is
    // checked with isEmpty() rather than by comparing texts. Other boxes must match exactly: notes
    // stored with CR LF line ends come back from the editor with LF only, so they count as not
    // faithful and are kept until edited.
    if (auto *m = qobject_cast<MaskedBox *>(w))
        c.fiel = c.gravado.isEmpty() ? m->isEmpty() : c.mostrado == c.gravado;
    else
        c.fiel = c.mostrado == c.gravado;
    m_carga.insert(w, c);
}

// An empty box writes the empty text, never Null.
QString DialogoCliente::texto_caixa(QWidget *w) const
{
    // MaskedBox is itself a QLineEdit, so it is tested first; in the other order its branch would
    // never be reached. A widget of none of the three kinds gives the empty text.
    QString t;
    if (auto *m = qobject_cast<MaskedBox *>(w))
        t = m->text();
    else if (auto *l = qobject_cast<QLineEdit *>(w))
        t = l->text();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        t = p->toPlainText();
    // Qt writes a null QString to the database as NULL, so it is exchanged for an empty but
    // non-null one.
    return t.isNull() ? QStringLiteral("") : t;
}

// A box that could not show its stored value writes it only once the user
// changed it; otherwise the stored value stays as it was.
bool DialogoCliente::grava_coluna(QWidget *w) const
{
    // A box with no note, or one that showed its value correctly, may always be written. For the
    // rest the text must differ from what was first shown: if the box showed ABC and still shows
    // ABC, the column is left out of the save, even if the user retyped the same text.
    const auto it = m_carga.constFind(w);
    if (it == m_carga.constEnd() || it->fiel)
        return true;
    return texto_caixa(w) != it->mostrado;
}

// Fills the dialog from the cursor's current row. The order matters: the person type sets the mask
// and empties the document boxes, and the document type rewrites the description, so both come
// before the values they would overwrite. The reports to the user wait until all is loaded.
void DialogoCliente::carrega()
{
    // Keeps the textChanged handler of the number from searching for duplicates and emptying the
    // box while the load is under way.
    m_carregando = true;
    db::DataControl &c = *m_cursor;
    // Showing and noting are done together so that no text box is filled without its note.
    auto texto = [&](QLineEdit *box, const QString &coluna) {
        box->setText(c.text(coluna));
        registra_carga(box, c.value(coluna));
    };
    texto(txtNome, QStringLiteral("Nome do Cliente"));

    // Only J means a company; a Null or any other value is taken as a natural person.
    const bool juridica = c.text(QStringLiteral("pessoa")) == QLatin1String("J");
    (juridica ? optJuridica : optFisica)->setChecked(true);
    // Called directly because optFisica is already checked by monta_tela(), so for a person the
    // line above emits no signal. It must come before the number is set, as it chooses the mask.
    troca_pessoa();
    const QString colNumero = juridica ? QStringLiteral("cnpj") : QStringLiteral("cpf");
    const QVariant numero = c.value(colNumero);
    // A Null number is shown as the empty mask that belongs to the person type.
    mskCPF->setText(numero.isNull() ? (juridica ? clientes::cnpj_vazio : clientes::cpf_vazio) : numero.toString());
    registra_carga(mskCPF, numero);

    const QVariant tipodoc = c.value(QStringLiteral("tipodoc"));
    // Codes 0 and 1 both select RG. A Null or an unknown code leaves the choice as it is, which at
    // this point is RG.
    if (!tipodoc.isNull()) {
        switch (tipodoc.toInt()) {
        case 0:
        case 1: optRG->setChecked(true); break;
        case 2: optRNE->setChecked(true); break;
        case 3: optOutro->setChecked(true); break;
        default: break;
        }
    }
    // Dates get no note through registra_carga(); they are followed by m_datas_carregadas further
    // down.
    mskNascimento->setText(c.text(QStringLiteral("nascimento")));
    // The stored description replaces the fixed text the type switch has just put there, so a row
    // whose description differs from RG or RNE still shows its own.
    texto(txtdescrdoc, QStringLiteral("descrdoc"));
    texto(txtnumdoc, QStringLiteral("numdoc"));
    texto(txtOrgaoDoc, QStringLiteral("orgaodoc"));
    mskDatadoc->setText(c.text(QStringLiteral("datadoc")));
    auto cep = [&](MaskedBox *box, const QString &coluna) {
        const QVariant v = c.value(coluna);
        box->setText(v.isNull() ? clientes::cep_vazio : v.toString());
        registra_carga(box, v);
    };
    texto(txtEndereco, QStringLiteral("endereco"));
    texto(txtBairro, QStringLiteral("bairro"));
    texto(txtCidade, QStringLiteral("cidade"));
    texto(txtEstado, QStringLiteral("estado"));
    cep(mskCep, QStringLiteral("cep"));
    texto(txtoEndereco, QStringLiteral("oendereco"));
    texto(txtoBairro, QStringLiteral("obairro"));
    texto(txtoCidade, QStringLiteral("ocidade"));
    texto(txtoEstado, QStringLiteral("oestado"));
    cep(mskoCep, QStringLiteral("ocep"));
    texto(txtfones, QStringLiteral("fones"));
    texto(txtemail, QStringLiteral("email"));
    // On the renewal row "obs" alone could be the policy's notes.
    const QString colObs = m_modo == Modo::Renovacao ? QStringLiteral("clientes.obs") : QStringLiteral("obs");
    const QVariant obs = c.value(colObs);
    txtobs->setPlainText(obs.isNull() ? QString() : obs.toString());
    registra_carga(txtobs, obs);

    const QVariant sexo = c.value(QStringLiteral("sexo"));
    // Null selects the first item, M the second and F the third. Any other value selects nothing,
    // and confirma() writes no sex for a combo without a choice.
    cmbSexo->setCurrentIndex(sexo.isNull() ? 0 : sexo.toString() == QLatin1String("M") ? 1 : sexo.toString() == QLatin1String("F") ? 2 : -1);
    const QVariant ecivil = c.value(QStringLiteral("ecivil"));
    // Only a single digit from 1 to 4 is accepted, and it is also the item's position: 3 selects
    // the fourth item, Separado(a) ou Divorciado(a). Null gives 0, and anything else, such as 7 or
    // 12, stays at -1 with nothing selected.
    int iec = -1;
    if (ecivil.isNull())
        iec = 0;
    else if (const QString e = ecivil.toString(); e.size() == 1 && e[0] >= u'1' && e[0] <= u'4')
        iec = e[0].digitValue();
    cmbEcivil->setCurrentIndex(iec);
    texto(txtProfissao, QStringLiteral("profissao"));
    texto(txtCnh, QStringLiteral("cnh"));
    mskExame->setText(c.text(QStringLiteral("exame")));
    mskPrimeira->setText(c.text(QStringLiteral("primeira")));
    // Remembers which date boxes came up filled. At save time this tells a date the user emptied,
    // which must be erased, from one that was empty all along.
    for (MaskedBox *box : {mskNascimento, mskDatadoc, mskExame, mskPrimeira})
        if (!box->isEmpty())
            m_datas_carregadas.insert(box);
    // Only 1 means the residential address; Null and other values select the commercial one.
    const QVariant mala = c.value(QStringLiteral("mala"));
    (!mala.isNull() && mala.toInt() == 1 ? optResidencial : optComercial)->setChecked(true);
    m_carregando = false;

    // A number another client also holds is reported, but kept: emptying
    // the box here would overwrite the stored number at the next save.
    if (m_carga.value(mskCPF).fiel)
        duplicidade(false);
    // Collects the label and the full stored value of each listed box that could not show it, so
    // the user can read what the screen does not hold. The address labels are read from the screen
    // because their wording depends on the person type.
    QStringList naoMostrados;
    // In the order of the screen.
    const std::pair<QWidget *, QString> nomes[] = {
        {txtNome, QStringLiteral("Nome")}, {mskCPF, juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF")},
        {txtdescrdoc, QStringLiteral("Documento")}, {txtnumdoc, QStringLiteral("Número")},
        {txtOrgaoDoc, QStringLiteral("Órgão Emissor")}, {txtEndereco, lblEnd1->text()},
        {txtBairro, QStringLiteral("Bairro")}, {txtCidade, QStringLiteral("Cidade")},
        {txtEstado, QStringLiteral("UF")}, {mskCep, QStringLiteral("CEP")},
        {txtoEndereco, lblEnd2->text()}, {txtoBairro, QStringLiteral("Bairro")},
        {txtoCidade, QStringLiteral("Cidade")}, {txtoEstado, QStringLiteral("UF")},
        {mskoCep, QStringLiteral("CEP")}, {txtfones, QStringLiteral("Fones")},
        {txtemail, QStringLiteral("Email")}, {txtProfissao, QStringLiteral("Profissão")},
        {txtCnh, QStringLiteral("Número CNH")}};
    for (const auto &[w, nome] : nomes) {
        const Carga carga = m_carga.value(w);
        if (!carga.fiel)
            naoMostrados.append(nome + QStringLiteral(": ") + carga.gravado);
    }
    if (!naoMostrados.isEmpty())
        Rotinas::mensagem_aviso(
            QStringLiteral("Os valores gravados abaixo não cabem nos campos da tela e serão mantidos "
                           "enquanto o campo não for alterado:\n")
            + naoMostrados.join(u'\n'));
}

// The starting focus and tab are set on the first show only, so hiding and showing the dialog
// again leaves the user where they were.
void DialogoCliente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!wl_primeira)
        return;
    wl_primeira = false;
    sstIncluiCliente->setCurrentIndex(0);
    txtNome->setFocus();
    // carrega() does not run for a new client, so the combos still have no choice here and get the
    // first item, Não informado.
    if (m_modo == Modo::Inclusao) {
        cmbSexo->setCurrentIndex(0);
        cmbEcivil->setCurrentIndex(0);
    }
}

// Starts from the fixed map and then corrects the target by person and document type. From the
// name, Enter goes to the birth date for a person but to the number for a company. From the number
// it goes to the document boxes for a person, or straight to the address for a company, whose
// document frame is hidden.
void DialogoCliente::proximo(QWidget *atual)
{
    QWidget *alvo = m_enter.value(atual);
    if (atual == txtNome)
        alvo = fisica() ? static_cast<QWidget *>(mskNascimento) : static_cast<QWidget *>(mskCPF);
    else if (atual == mskCPF)
        alvo = fisica() ? (optOutro->isChecked() ? static_cast<QWidget *>(txtdescrdoc) : static_cast<QWidget *>(txtnumdoc))
                        : static_cast<QWidget *>(txtEndereco);
    else if (atual == mskDatadoc)
        alvo = txtEndereco;
    // The description is locked for RG and RNE, so Enter passes over it to the document number.
    if (alvo == txtdescrdoc && !optOutro->isChecked())
        alvo = txtnumdoc;
    if (!alvo)
        return;
    alvo->setFocus();
    // A combo reached by Enter takes what is typed in place of its item.
    if (auto *c = qobject_cast<QComboBox *>(alvo); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

// Does three jobs for the watched widgets: it passes the focus on from a locked description box,
// settles a combo's typed text when the combo is left, and turns Enter into a step along the
// chain.
bool DialogoCliente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtdescrdoc && event->type() == QEvent::FocusIn && !optOutro->isChecked()) {
        // The focus is moved by a zero timer, after the current focus event has been fully
        // handled, as changing it in the middle would mix the two changes. With txtnumdoc as
        // context, nothing runs if the box is gone by then.
        QTimer::singleShot(0, txtnumdoc, [w = txtnumdoc] { w->setFocus(); });
        return false;
    }
    // Events from a combo's inner line edit are credited to the combo, its parent, since the Enter
    // map knows only the combo.
    QObject *dono = watched;
    if (auto *le = qobject_cast<QLineEdit *>(watched); le && (le == cmbSexo->lineEdit() || le == cmbEcivil->lineEdit()))
        dono = le->parent();
    // Opening the combo's own list is no leaving of the combo.
    if ((dono == cmbSexo || dono == cmbEcivil) && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        auto *c = static_cast<QComboBox *>(dono);
        // Leaving the combo must end on a real item. When the text matches none, the index is
        // negative and max() turns it into 0, Não informado.
        const int item = std::max(widgets::chosenIndex(c), 0);
        c->setCurrentIndex(item);
        // Selecting the item that is already current does not refresh the text, so the typed
        // characters are replaced explicitly.
        c->setEditText(c->itemText(item));
    }
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Covers the main Enter key and the one on the number pad.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_enter.contains(dono)) {
            if (dono != mskPrimeira)
                proximo(static_cast<QWidget *>(dono));
            // The key is consumed here, so neither the box nor the dialog reacts to it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Talks to the calendar window through shared fields of Rotinas: a starting date goes in and the
// chosen date comes out as text.
void DialogoCliente::escolhe_data(MaskedBox *box)
{
    // Emptied first so that a date left from an earlier use is not taken for a choice. If it is
    // still empty after the calendar closes, nothing was picked and the box keeps its text.
    Rotinas::wc_data_escolhida.clear();
    // Any real date in the box will do here, even one outside the range
    // that a save accepts.
    if (m_modo != Modo::Inclusao)
        Rotinas::wc_data_inicial = db::parseShownDate(box->text()).isValid() ? box->text()
                                                                             : Rotinas::formata_data(ui::hoje());
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        box->setText(Rotinas::wc_data_escolhida);
}

// Checks, asks, collects and saves, in that order. Each refusal returns early with the dialog
// still open and its contents intact; only a successful save closes it.
void DialogoCliente::confirma()
{
    const bool inclusao = m_modo == Modo::Inclusao;
    auto falha = [](QWidget *campo, const QString &mensagem) {
        Rotinas::mensagem_aviso(mensagem);
        widgets::focusField(campo);
    };
    if (txtNome->text().isEmpty()) {
        falha(txtNome, inclusao ? QStringLiteral("Deve ser informado o nome do cliente para inclusão.")
                                : QStringLiteral("Deve ser informado o nome do cliente."));
        return;
    }
    const std::pair<MaskedBox *, QString> datas[] = {
        {mskNascimento, QStringLiteral("Data de nascimento inválida.")},
        {mskDatadoc, QStringLiteral("Data do documento inválida.")},
        {mskExame, QStringLiteral("Data de validade do exame médico da CNH inválida.")},
        {mskPrimeira, QStringLiteral("Data da primeira habilitação inválida.")}};
    // Stops at the first invalid date, so one message is shown at a time and the focus goes to the
    // box it speaks of.
    for (const auto &[box, mensagem] : datas) {
        if (clientes::confere_data(box->text()) == clientes::Data::Invalida) {
            falha(box, mensagem);
            return;
        }
    }
    const bool pf = fisica();
    const bool numeroOk = pf ? Rotinas::valida_cpf(mskCPF->text()) : Rotinas::valida_cnpj(mskCPF->text());
    if (!numeroOk) {
        const QString doc = pf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
        const QString texto = QStringLiteral("O %1 digitado é inválido. ").arg(doc)
                              + (inclusao ? QStringLiteral("Você deseja incluir o cliente mesmo assim ?")
                                          : QStringLiteral("Você deseja continuar mesmo assim ?"));
        // A wrong number is a warning, not a bar: Yes carries on and saves it as typed, while any
        // other answer goes back to the box.
        if (ui::perguntaArriscada(this, texto, doc + QStringLiteral(" inválido"), ui::Buttons::YesNoCancel)
            != ui::Answer::Yes) {
            widgets::focusField(mskCPF);
            return;
        }
    }
    if (ui::message(this, inclusao ? QStringLiteral("Pode incluir cliente ?") : QStringLiteral("Pode gravar as alterações ?"),
                    inclusao ? QStringLiteral("Confirma Inclusão") : QStringLiteral("Confirma Alteração"),
                    ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes) {
        widgets::focusField(txtNome);
        return;
    }

    // Holds the columns to write, by name. A column left out of it is not changed in an existing
    // client, so each step below decides both the value and whether there is one.
    QVariantMap v;
    // A new client writes every box, even an empty one. An existing one skips a box whose stored
    // value could not be shown and was not edited.
    auto poe = [&](QWidget *box, const QString &coluna) {
        if (inclusao || grava_coluna(box))
            v.insert(coluna, texto_caixa(box));
    };
    poe(txtNome, QStringLiteral("Nome do Cliente"));
    // nomeordem is derived from the name, so it is written only together with it. Otherwise a name
    // that was held back would get an ordering text made from the different one on screen.
    if (v.contains(QStringLiteral("Nome do Cliente")))
        v.insert(QStringLiteral("nomeordem"), clientes::nome_ordem(txtNome->text()));
    // An optional date the user emptied stores no date; one never stored
    // writes nothing. A company's person-only dates, which the dialog
    // empties itself, stay as they were.
    auto data = [&](MaskedBox *box, const QString &coluna) {
        // Only these two dates are emptied by troca_pessoa(). The exam and first licence dates are
        // not, so finding one of them empty after it was loaded means the user cleared it, for a
        // company too.
        const bool soPessoa = box == mskNascimento || box == mskDatadoc;
        if (!box->isEmpty())
            v.insert(coluna, box->text());
        else if (!inclusao && m_datas_carregadas.contains(box) && (pf || !soPessoa))
            v.insert(coluna, QVariant(QMetaType::fromType<QString>()));
    };
    data(mskNascimento, QStringLiteral("nascimento"));
    v.insert(QStringLiteral("pessoa"), pf ? QStringLiteral("F") : QStringLiteral("J"));
    const QString colNumero = pf ? QStringLiteral("cpf") : QStringLiteral("cnpj");
    poe(mskCPF, colNumero);
    // A client keeps one number only. If a person is changed into a company, the new number goes
    // to cnpj and the old cpf is emptied here, so that duplicidade() no longer finds it under the
    // former type.
    if (!inclusao)
        v.insert(pf ? QStringLiteral("cnpj") : QStringLiteral("cpf"), QStringLiteral(""));
    // The counterpart of the switch in carrega(): 1 is RG, 2 is RNE, 3 another document. A row
    // loaded with 0 or Null is stored as 1 if the choice is not changed. A company also gets 1
    // unless the type was altered by its stored row.
    v.insert(QStringLiteral("tipodoc"), optRG->isChecked() ? 1 : optRNE->isChecked() ? 2 : 3);
    poe(txtdescrdoc, QStringLiteral("descrdoc"));
    poe(txtnumdoc, QStringLiteral("numdoc"));
    poe(txtOrgaoDoc, QStringLiteral("orgaodoc"));
    data(mskDatadoc, QStringLiteral("datadoc"));
    poe(txtEndereco, QStringLiteral("endereco"));
    poe(txtBairro, QStringLiteral("bairro"));
    poe(txtCidade, QStringLiteral("cidade"));
    poe(txtEstado, QStringLiteral("estado"));
    poe(mskCep, QStringLiteral("cep"));
    poe(txtoEndereco, QStringLiteral("oendereco"));
    poe(txtoBairro, QStringLiteral("obairro"));
    poe(txtoCidade, QStringLiteral("ocidade"));
    poe(txtoEstado, QStringLiteral("oestado"));
    poe(mskoCep, QStringLiteral("ocep"));
    poe(txtfones, QStringLiteral("fones"));
    poe(txtemail, QStringLiteral("email"));
    // The column name must be the same one carrega() read from, or the notes of a renewal would go
    // to another field.
    poe(txtobs, m_modo == Modo::Renovacao ? QStringLiteral("clientes.obs") : QStringLiteral("obs"));
    // Item 0 erases the stored value when changing a client and writes nothing for a new one. No
    // choice at all writes nothing in either case, so an unknown stored code survives as long as
    // the combo shows no item.
    const int sexo = widgets::chosenIndex(cmbSexo);
    if (sexo == 1 || sexo == 2)
        v.insert(QStringLiteral("sexo"), sexo == 1 ? QStringLiteral("M") : QStringLiteral("F"));
    else if (sexo == 0 && !inclusao)
        v.insert(QStringLiteral("sexo"), QVariant(QMetaType::fromType<QString>()));
    // Follows the same rule as the sex, with the position itself stored as text: Casado(a), the
    // third item, is position 2 and is written as 2.
    const int ecivil = widgets::chosenIndex(cmbEcivil);
    if (ecivil >= 1)
        v.insert(QStringLiteral("ecivil"), QString::number(ecivil));
    else if (ecivil == 0 && !inclusao)
        v.insert(QStringLiteral("ecivil"), QVariant(QMetaType::fromType<QString>()));
    poe(txtProfissao, QStringLiteral("profissao"));
    poe(txtCnh, QStringLiteral("cnh"));
    data(mskExame, QStringLiteral("exame"));
    data(mskPrimeira, QStringLiteral("primeira"));
    // Always written as 1 or 2, so a Null loaded as commercial becomes 2 at the first save.
    v.insert(QStringLiteral("mala"), optResidencial->isChecked() ? 1 : 2);

    // An edit is refused when another workstation changed the client since it was shown.
    const bool ok = inclusao ? m_cursor->addNew(v) : m_cursor->updateLoaded(v, QStringLiteral("O cliente foi alterado"));
    // A refusal because the row was changed elsewhere gets its own message, apart from other
    // database errors. In both cases the dialog stays open with what was typed.
    if (!ok) {
        if (m_cursor->refusedAsChanged())
            ui::recusaOutraEstacao(this, m_cursor->lastError());
        else
            ui::erroBanco(this, m_cursor->lastError());
        return;
    }
    accept();
}

// Serves the cancel button and the action given to ui::closeAsCancel(). It asks each time, whether
// or not anything was changed. Nothing has to be undone on Yes, since the boxes reach the cursor
// only in confirma(); any other answer returns to the name.
void DialogoCliente::cancela()
{
    const bool inclusao = m_modo == Modo::Inclusao;
    if (ui::perguntaArriscada(this, inclusao ? QStringLiteral("Pode sair sem gravar ?") : QStringLiteral("Pode sair sem gravar alterações ?"),
                              inclusao ? QStringLiteral("Cancela Inclusão") : QStringLiteral("Cancela Alteração"))
        == ui::Answer::Yes) {
        reject();
        return;
    }
    txtNome->setFocus();
}
