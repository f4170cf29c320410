/*
 * Builds the dialog that inserts or edits a producer, with person type, document, receipt name and
 * commission. The constructor lays out the fields and sets the defaults; on an edit carregaLinha
 * then fills them from the list's current row. escolhePessoa keeps label and mask in step with the
 * person type, and comissaoVisivel tells the other methods whether the commission fields take
 * part. confirma validates in order, asks, and passes grava only the columns to be written.
 * m_corretora marks the brokerage's own row, whose name and commission stay locked.
 */
#include "produtor.h"

#include "common/documentos.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "frmProdutores.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/money/money.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace registros {

namespace {

QLabel *exemplo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    l->setIndent(20);
    return l;
}
} // namespace

// Holds a reference to the list's data control, so the list must outlive the dialog.
DialogoProdutor::DialogoProdutor(frmProdutores *lista, bool alteracao)
    : JanelaRegistro(lista, alteracao ? QStringLiteral("frmAlteraProdutor") : QStringLiteral("frmIncluiProdutor"),
                     alteracao ? QStringLiteral("Altera Nome do Produtor") : QStringLiteral("Inclusão de Produtor"),
                     alteracao ? QStringLiteral("1112") : QStringLiteral("1111"))
    , m_dados(lista->dados())
    , m_alteracao(alteracao)
{
    auto *corpo = new QVBoxLayout(this);

    corpo->addWidget(new QLabel(QStringLiteral("Nome do Produtor"), this));
    txtnome = new QLineEdit(this);
    txtnome->setObjectName(QStringLiteral("txtnome"));
    widgets::maxChars(txtnome, 25);
    corpo->addWidget(txtnome);

    fraPessoa = new QGroupBox(QStringLiteral(" Pessoa "), this);
    fraPessoa->setObjectName(QStringLiteral("fraPessoa"));
    auto *pessoa = new QHBoxLayout(fraPessoa);
    optFisica = new QRadioButton(QStringLiteral("Física"), fraPessoa);
    optFisica->setObjectName(QStringLiteral("optFisica"));
    optJuridica = new QRadioButton(QStringLiteral("Jurídica"), fraPessoa);
    optJuridica->setObjectName(QStringLiteral("optJuridica"));
    lblCPF = new QLabel(QStringLiteral("CPF"), fraPessoa);
    lblCPF->setObjectName(QStringLiteral("lblCPF"));
    // Room for "CNPJ" too, so the box does not move when the type changes.
    lblCPF->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("CNPJ")) + 4);
    // Starts with the CPF mask to agree with optFisica, which is checked further down before
    // escolhePessoa is connected, but is wide enough for a CNPJ.
    mskCPF = new widgets::MaskedBox(Rotinas::mascara_cpf, fraPessoa);
    mskCPF->setObjectName(QStringLiteral("mskCPF"));
    mskCPF->setMinimumWidth(widgets::widthForText(mskCPF, QStringLiteral("00.000.000/0000-00")));
    pessoa->addWidget(optFisica);
    pessoa->addWidget(optJuridica);
    pessoa->addSpacing(16);
    pessoa->addWidget(lblCPF);
    pessoa->addWidget(mskCPF);
    pessoa->addStretch();
    corpo->addWidget(fraPessoa);

    corpo->addWidget(new QLabel(QStringLiteral("Nome para Recibo"), this));
    txtNomeCompleto = new QLineEdit(this);
    txtNomeCompleto->setObjectName(QStringLiteral("txtNomeCompleto"));
    widgets::maxChars(txtNomeCompleto, 50);
    txtNomeCompleto->setMinimumWidth(fontMetrics().horizontalAdvance(u'W') * 36);
    corpo->addWidget(txtNomeCompleto);

    fraComissao = new QGroupBox(QStringLiteral(" Comissões "), this);
    fraComissao->setObjectName(QStringLiteral("fraComissao"));
    auto *comissao = new QVBoxLayout(fraComissao);
    // The two option pairs do not disturb each other: Qt makes radio buttons exclusive among those
    // with the same parent, and each pair has its own group box.
    opt1 = new QRadioButton(
        QStringLiteral("Produtor recebe um percentual de comissão sobre os 100% de comissão a receber."), fraComissao);
    opt1->setObjectName(QStringLiteral("opt1"));
    opt2 = new QRadioButton(
        QStringLiteral("Produtor recebe um percentual de comissão fixa independente da comissão trabalhada."),
        fraComissao);
    opt2->setObjectName(QStringLiteral("opt2"));
    comissao->addWidget(opt1);
    comissao->addWidget(exemplo(QStringLiteral(
        "Por exemplo: em um lançamento de comissão o produtor receberá 70% e a corretora 30%. "
        "Neste caso, informe o percentual do campo abaixo como 70."), fraComissao));
    comissao->addWidget(opt2);
    comissao->addWidget(exemplo(QStringLiteral(
        "Por exemplo: em um lançamento de comissão o produtor receberá 10%, o restante será passado "
        "para a corretora. Neste caso, informe o percentual do campo abaixo como 10."), fraComissao));
    auto *linhaPercentual = new QHBoxLayout;
    linhaPercentual->addWidget(new QLabel(QStringLiteral("% de Comissão"), fraComissao));
    mskPercentual = widgets::AmountBox::percent(fraComissao, QStringLiteral("% de Comissão"), 4);
    mskPercentual->setShownDecimals(2);
    mskPercentual->setObjectName(QStringLiteral("mskPercentual"));
    widgets::maxChars(mskPercentual, 6);
    widgets::fitText(mskPercentual, QStringLiteral("0000000"));
    linhaPercentual->addWidget(mskPercentual);
    linhaPercentual->addStretch();
    comissao->addLayout(linhaPercentual);
    corpo->addWidget(fraComissao);

    cmdConfirma = linhaConfirma(corpo);

    optFisica->setChecked(true);
    opt1->setChecked(true);
    // Connecting optFisica alone is enough, because choosing either button of the pair toggles it.
    connect(optFisica, &QRadioButton::toggled, this, &DialogoProdutor::escolhePessoa);

    enterVai(txtnome, [this] { return mskCPF; });
    enterVai(mskCPF, [this] { return txtNomeCompleto; });
    // The target is chosen when Enter is pressed, not now: the commission box may be hidden below
    // or disabled later in showEvent, and then the button takes the focus.
    enterVai(txtNomeCompleto, [this]() -> QWidget * {
        return (!fraComissao->isHidden() && fraComissao->isEnabled()) ? static_cast<QWidget *>(mskPercentual)
                                                                      : cmdConfirma;
    });
    enterVai(mskPercentual, [this] { return cmdConfirma; });

    connect(cmdConfirma, &QAbstractButton::clicked, this, &DialogoProdutor::confirma);

    // Has to come before carregaLinha, which skips Tipo and Percentual when the box is hidden;
    // without commission columns the list's query does not supply those names.
    if (lista->wl_inibe)
        fraComissao->hide();
    if (m_alteracao)
        carregaLinha();
}

void DialogoProdutor::escolhePessoa()
{
    const bool fisica = optFisica->isChecked();
    lblCPF->setText(fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    mskCPF->setMask(fisica ? Rotinas::mascara_cpf : Rotinas::mascara_cnpj);
}

void DialogoProdutor::carregaLinha()
{
    m_corretora = m_dados.text(QStringLiteral("corretora")) == QLatin1String("1");
    txtnome->setText(m_dados.text(QStringLiteral("Nome do Produtor")));
    txtNomeCompleto->setText(m_dados.text(QStringLiteral("Nome para Recibo")).trimmed());
    // Anything but F counts as Jurídica, an empty pessoa included.
    const bool fisica = m_dados.text(QStringLiteral("pessoa")) == QLatin1String("F");
    (fisica ? optFisica : optJuridica)->setChecked(true);
    // Called directly because optFisica is already checked for a person of type F, so toggled does
    // not fire. The mask must fit before the number goes in.
    escolhePessoa();
    const QString numero = m_dados.text(fisica ? QStringLiteral("cpf") : QStringLiteral("cnpj"));
    // A blank number is not set, which leaves the box with the empty mask.
    if (!numero.trimmed().isEmpty())
        mskCPF->setText(numero);
    // Below, a Tipo of 2 selects opt2 and any other value, an empty one included, selects opt1.
    if (!comissaoVisivel())
        return;
    (m_dados.value(QStringLiteral("Tipo")).toInt() == 2 ? opt2 : opt1)->setChecked(true);
    mskPercentual->setSingle(m_dados.value(QStringLiteral("Percentual")));
}

// Uses isHidden rather than isVisible: until the dialog is shown isVisible is false for every
// child, and carregaLinha already asks from the constructor.
bool DialogoProdutor::comissaoVisivel() const
{
    return !fraComissao->isHidden();
}

void DialogoProdutor::showEvent(QShowEvent *event)
{
    JanelaRegistro::showEvent(event);
    if (m_corretora) {
        // The brokerage's short name is the parameters window's; its
        // commission settings are no one's to change.
        txtnome->setEnabled(false);
        fraComissao->setEnabled(false);
        mskCPF->setFocus();
    } else {
        txtnome->setFocus();
    }
}

void DialogoProdutor::confirma()
{
    if (txtnome->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Nome do produtor deve ser preenchido."));
        // On the brokerage's row the field is disabled and cannot take the focus.
        if (txtnome->isEnabled())
            txtnome->setFocus();
        return;
    }
    if (txtNomeCompleto->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Nome do produtor para recibo deve ser preenchido."));
        txtNomeCompleto->setFocus();
        return;
    }
    const bool fisica = optFisica->isChecked();
    const bool valido = fisica ? Rotinas::valida_cpf(mskCPF->text()) : Rotinas::valida_cnpj(mskCPF->text());
    // An invalid number is a warning, not a bar: Yes goes on with it as typed, while No and Cancel
    // both return to the box.
    if (!valido) {
        const QString doc = fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
        if (ui::perguntaArriscada(this,
                                  QStringLiteral("O %1 digitado é inválido. Você deseja incluir o produtor mesmo assim ?").arg(doc),
                                  doc + QStringLiteral(" inválido"), ui::Buttons::YesNoCancel)
            != ui::Answer::Yes) {
            mskCPF->setFocus();
            return;
        }
    }
    if (comissaoVisivel() && !widgets::checkBoxes(fraComissao))
        return;
    // Left as loaded, the stored value is written back whole.
    const bool comoCarregado = m_alteracao && mskPercentual->untouched();
    const double percentual = comoCarregado ? mskPercentual->storedValue().toDouble()
                                            : money::toReal(mskPercentual->unitsOrZero().value_or(0), 4);
    // The limit holds for type 1 only: 120 is refused with opt1 and passes this test with opt2. A
    // stored percentage left untouched is tested as well.
    if (comissaoVisivel() && opt1->isChecked() && percentual > 100) {
        Rotinas::mensagem_aviso(
            QStringLiteral("Percentual de comissaão para este tipo de lançamento não pode ser superior a 100%"));
        return;
    }
    if (ui::message(this,
                    m_alteracao ? QStringLiteral("Pode alterar dados do produtor ?")
                                : QStringLiteral("Pode incluir produtor ?"),
                    m_alteracao ? QStringLiteral("Altera Produtor") : QStringLiteral("Inclui Produtor"),
                    ui::Icon::None, ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;

    QVariantMap campos;
    // The brokerage's row keeps its name: only the parameters window names it.
    if (!m_corretora)
        campos.insert(QStringLiteral("Nome do Produtor"), txtnome->text());
    campos.insert(QStringLiteral("Nome para Recibo"), txtNomeCompleto->text());
    // On the brokerage's row the box is disabled but not hidden, so its type and percentage are
    // still part of the write.
    if (comissaoVisivel()) {
        campos.insert(QStringLiteral("Tipo"), opt1->isChecked() ? 1 : 2);
        campos.insert(QStringLiteral("Percentual"), comoCarregado ? mskPercentual->storedValue() : QVariant(percentual));
    }
    // Only the column of the chosen type is written; the other is not in the map. The list's query
    // picks the column by pessoa, so the two go together.
    campos.insert(fisica ? QStringLiteral("cpf") : QStringLiteral("cnpj"), mskCPF->text());
    campos.insert(QStringLiteral("pessoa"), fisica ? QStringLiteral("F") : QStringLiteral("J"));
    // Only a new row gets the mark 0; an edit leaves corretora out, so the brokerage's row keeps
    // its 1.
    if (!m_alteracao)
        campos.insert(QStringLiteral("corretora"), QStringLiteral("0"));
    grava(m_dados, m_alteracao, campos);
}

} // namespace registros
