/*
 * Provides the entry grid for up to twelve instalments and the production fields, with their
 * proposals, checks and Enter order. The owner sets the callbacks inicio, usaPremioTotal and
 * confirma, calls carrega_producao to fill the lists, and when saving calls consiste_producao
 * before parcelas. The count in cmbQtdParcelas shows or hides the grid rows, and that hidden state
 * is what checking and collecting go by. Leaving a date or an amount, or picking a payment form,
 * copies a proposal into the rows below, hidden ones included, so that raising the count brings up
 * rows already filled.
 */
#include "painel_parcelas.h"

#include "clients/controles.h"
#include "common/limites.h"
#include "common/listas_vazias.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "controles_lancamento.h"
#include "cronograma.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmCalendario.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using widgets::MaskedBox;
using namespace lancamento::controles;
using ::controles::opcao;

PainelParcelas::PainelParcelas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PainelParcelas"));
    auto *linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);

    fraParcelas = new QGroupBox(QStringLiteral(" Parcelas do Seguro "), this);
    fraParcelas->setObjectName(QStringLiteral("fraParcelas"));
    auto *gp = new QGridLayout(fraParcelas);
    gp->setVerticalSpacing(2);
    gp->addWidget(rotulo(fraParcelas, QStringLiteral("N Parcelas"), QStringLiteral("Label77")), 0, 0);
    cmbQtdParcelas = lista(fraParcelas, QStringLiteral("cmbQtdParcelas"));
    cmbQtdParcelas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list index is the count minus one, which mostra_quantidade uses as the last visible row.
    for (int i = 1; i <= 12; ++i)
        cmbQtdParcelas->addItem(QString::number(i));
    gp->addWidget(cmbQtdParcelas, 0, 1);
    lblDatas = rotulo(fraParcelas, QStringLiteral("Datas de Vencimento"), QStringLiteral("lblDatas"));
    opt30dias = opcao(fraParcelas, QStringLiteral("opt30dias"), QStringLiteral("A 30 dias"));
    optMesmoDia = opcao(fraParcelas, QStringLiteral("optMesmoDia"), QStringLiteral("Usar o dia da parcela anterior"));
    optMesmoDia->setChecked(true);
    auto *datas = new QHBoxLayout;
    datas->addSpacing(12);
    datas->addWidget(lblDatas);
    datas->addSpacing(8);
    datas->addWidget(opt30dias);
    datas->addWidget(optMesmoDia);
    datas->addStretch();
    gp->addLayout(datas, 0, 2, 1, 6);
    lblCabParcelas1 = rotulo(fraParcelas, QStringLiteral("Vencimento"), QStringLiteral("lblCabParcelas1"));
    lblCabParcelas2 = rotulo(fraParcelas, QStringLiteral("Valor"), QStringLiteral("lblCabParcelas2"));
    lblCabParcelas3 = rotulo(fraParcelas, QStringLiteral("Forma de Pagamento"), QStringLiteral("lblCabParcelas3"));
    gp->addWidget(lblCabParcelas1, 1, 1);
    gp->addWidget(lblCabParcelas2, 1, 2);
    gp->addWidget(lblCabParcelas3, 1, 3);
    // The second half of the rows stands beside the first, under copies of the heads.
    for (int c = 0; c < 3; ++c) {
        m_cabecalhos[c] = rotulo(fraParcelas, QString());
        gp->addWidget(m_cabecalhos[c], 1, 5 + c);
    }
    cabecalhos(QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Forma de Pagamento"));
    gp->setColumnMinimumWidth(4, 16);
    for (int i = 0; i < 12; ++i) {
        lblParc[i] = rotulo(fraParcelas, QStringLiteral("%1a.").arg(i + 1), QStringLiteral("lblParc%1").arg(i));
        mskVencParcela[i] = caixa_data(fraParcelas, QStringLiteral("mskVencParcela%1").arg(i));
        mskValParcela[i] = caixa_valor(fraParcelas, QStringLiteral("mskValParcela%1").arg(i), 12);
        mskVencParcela[i]->setField(QStringLiteral("Vencimento da %1a. parcela").arg(i + 1));
        mskValParcela[i]->setField(QStringLiteral("Valor da %1a. parcela").arg(i + 1));
        mskVencParcela[i]->setRefusal(QStringLiteral("Data de vencimento da parcela %1 inválida.").arg(i + 1));
        cmbFormaParcela[i] = lista(fraParcelas, QStringLiteral("cmbFormaParcela%1").arg(i));
        listas::avisa_quando_vazia(cmbFormaParcela[i], listas::Cadastro::FormasPagamento);
        // A parallel list of codes behind the visible descriptions, matched to them by index.
        cmbCFormaParcela[i] = lista(fraParcelas, QStringLiteral("cmbCFormaParcela%1").arg(i), true);
        // Six rows to a half, below the two heading rows: i = 7 gives row 3 and column 4, the
        // second line of the right half.
        const int linha = i % 6 + 2;
        const int coluna = i < 6 ? 0 : 4;
        gp->addWidget(lblParc[i], linha, coluna);
        gp->addWidget(mskVencParcela[i], linha, coluna + 1);
        gp->addWidget(mskValParcela[i], linha, coluna + 2);
        gp->addWidget(cmbFormaParcela[i], linha, coluna + 3);
        for (QWidget *w : {static_cast<QWidget *>(mskVencParcela[i]), static_cast<QWidget *>(mskValParcela[i]),
                           static_cast<QWidget *>(cmbFormaParcela[i])})
            w->installEventFilter(this);
        // activated fires for a choice by the user and not for setCurrentIndex, so loading a
        // posting and the copying itself do not start another copy.
        connect(cmbFormaParcela[i], &QComboBox::activated, this, [this, i] { propoe_forma(i); });
    }
    gp->setRowStretch(8, 1);
    gp->setColumnStretch(8, 1);
    linha->addWidget(fraParcelas, 3);

    fraProducao = new QGroupBox(QStringLiteral(" Produção "), this);
    fraProducao->setObjectName(QStringLiteral("fraProducao"));
    auto *gr = new QVBoxLayout(fraProducao);
    auto *tipos = new QHBoxLayout;
    optProdVista = opcao(fraProducao, QStringLiteral("optProdVista"), QStringLiteral("A vista"));
    optProducaoParcelada = opcao(fraProducao, QStringLiteral("optProducaoParcelada"), QStringLiteral("Parcelada"));
    optProdVista->setChecked(true);
    tipos->addWidget(optProdVista);
    tipos->addWidget(optProducaoParcelada);
    gr->addLayout(tipos);
    lblExplicaProducao = rotulo(fraProducao, QStringLiteral("Acompanhando a data de vencimento das parcelas."),
                                QStringLiteral("lblExplicaProducao"));
    lblExplicaProducao->setWordWrap(true);
    gr->addWidget(lblExplicaProducao);
    fraDataProducao = new QGroupBox(QStringLiteral("Qual data usar ?"), fraProducao);
    fraDataProducao->setObjectName(QStringLiteral("fraDataProducao"));
    auto *gd = new QVBoxLayout(fraDataProducao);
    optVigencia = opcao(fraDataProducao, QStringLiteral("optVigencia"), QStringLiteral("Início de Vigência"));
    optHoje = opcao(fraDataProducao, QStringLiteral("optHoje"), QStringLiteral("Data de hoje"));
    optVigencia->setChecked(true);
    gd->addWidget(optVigencia);
    gd->addWidget(optHoje);
    gr->addWidget(fraDataProducao);
    gr->addWidget(rotulo(fraProducao, QStringLiteral("Data da Produção"), QStringLiteral("Label74")));
    auto *data = new QHBoxLayout;
    mskDataProducao = caixa_data(fraProducao, QStringLiteral("mskDataProducao"));
    mskDataProducao->setField(QStringLiteral("Data da Produção"));
    mskDataProducao->setRefusal(QStringLiteral("Data de produção inválida."));
    cmdDataProducao = botao_data(fraProducao, QStringLiteral("cmdDataProducao"));
    data->addWidget(mskDataProducao);
    data->addWidget(cmdDataProducao);
    data->addStretch();
    gr->addLayout(data);
    Label13 = rotulo(fraProducao, QStringLiteral("Prêmio Líquido Total do Seguro:"), QStringLiteral("Label13"));
    mskPlAvulso = caixa_valor(fraProducao, QStringLiteral("mskPlAvulso"), 12);
    mskPlAvulso->setField(QStringLiteral("Prêmio Líquido Total do Seguro"));
    gr->addWidget(Label13);
    gr->addWidget(mskPlAvulso);
    gr->addStretch();
    linha->addWidget(fraProducao, 1);

    for (QWidget *w : {static_cast<QWidget *>(cmbQtdParcelas), static_cast<QWidget *>(mskDataProducao),
                       static_cast<QWidget *>(mskPlAvulso)})
        w->installEventFilter(this);

    connect(cmbQtdParcelas, &QComboBox::currentIndexChanged, this, [this] { mostra_quantidade(); });
    // Switching makes both buttons emit toggled; acting on the one turned on proposes the dates
    // once, from the first due date.
    auto repropoe = [this](bool marcado) {
        if (marcado)
            propoe_datas(0);
    };
    connect(opt30dias, &QRadioButton::toggled, this, repropoe);
    connect(optMesmoDia, &QRadioButton::toggled, this, repropoe);
    // One connection is enough: the pair is exclusive, so choosing either changes optProdVista.
    connect(optProdVista, &QRadioButton::toggled, this, [this] { mostra_opcao_producao(); });
    connect(optVigencia, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            mskDataProducao->setText(Rotinas::data_texto(inicio ? inicio() : QDate()));
    });
    connect(optHoje, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            mskDataProducao->setText(Rotinas::data_texto(ui::hoje()));
    });
    connect(cmdDataProducao, &QToolButton::clicked, this, &PainelParcelas::escolhe_data);
    // The defaults above were set before the signals were connected, so the matching visibility
    // and enabled states are applied here once by hand.
    mostra_quantidade();
    mostra_opcao_producao();
}

// Fills the payment lists and puts the rows, the count and the production options back to their
// defaults. A null control or a failed read returns false with the lists left empty, and
// consiste_producao then refuses the posting.
bool PainelParcelas::carrega_producao(db::DataControl *formas)
{
    for (int i = 0; i < 12; ++i) {
        cmbFormaParcela[i]->clear();
        cmbCFormaParcela[i]->clear();
    }
    const bool lidas = formas && formas->refresh();
    if (lidas) {
        for (formas->moveFirst(); !formas->eof(); formas->moveNext()) {
            const QString descricao = formas->text(QStringLiteral("descricao"));
            const QString codigo = formas->text(QStringLiteral("codigo"));
            for (int i = 0; i < 12; ++i) {
                cmbFormaParcela[i]->addItem(descricao);
                cmbCFormaParcela[i]->addItem(codigo);
            }
        }
        formas->moveFirst();
    }
    for (int i = 0; i < 12; ++i) {
        cmbFormaParcela[i]->setCurrentIndex(cmbFormaParcela[i]->count() > 0 ? 0 : -1);
        cmbCFormaParcela[i]->setCurrentIndex(cmbCFormaParcela[i]->count() > 0 ? 0 : -1);
        mskVencParcela[i]->clear();
        mskValParcela[i]->clear();
    }
    // Set directly because checking optVigencia below emits nothing when it is already checked,
    // and an old date would remain.
    mskDataProducao->setText(Rotinas::data_texto(inicio ? inicio() : QDate()));
    cmbQtdParcelas->setCurrentIndex(0);
    // Called explicitly since setting index 0 emits no signal when the list already stood there.
    mostra_quantidade();
    optProdVista->setChecked(true);
    optVigencia->setChecked(true);
    return lidas;
}

void PainelParcelas::cabecalhos(const QString &vencimento, const QString &valor, const QString &forma)
{
    const QStringList textos{vencimento, valor, forma};
    const std::array<QLabel *, 3> originais{lblCabParcelas1, lblCabParcelas2, lblCabParcelas3};
    for (int c = 0; c < 3; ++c) {
        originais[c]->setText(textos[c]);
        m_cabecalhos[c]->setText(textos[c]);
    }
}

// Hides without clearing: rows dropped by a lower count come back with their contents when it is
// raised.
void PainelParcelas::oculta_parcelas()
{
    for (int i = 0; i < 12; ++i) {
        lblParc[i]->hide();
        mskVencParcela[i]->hide();
        mskValParcela[i]->hide();
        cmbFormaParcela[i]->hide();
    }
}

// Choosing how later dates follow makes sense from two instalments on (k > 0), and the second
// headings from seven on (k >= 6), when the right half gets its first row. With k at -1 no row is
// shown.
void PainelParcelas::mostra_quantidade()
{
    const int k = cmbQtdParcelas->currentIndex();
    lblDatas->setVisible(k > 0);
    opt30dias->setVisible(k > 0);
    optMesmoDia->setVisible(k > 0);
    oculta_parcelas();
    for (QLabel *l : m_cabecalhos)
        l->setVisible(k >= 6);
    for (int i = 0; i <= k && i < 12; ++i) {
        lblParc[i]->show();
        mskVencParcela[i]->show();
        mskValParcela[i]->show();
        cmbFormaParcela[i]->show();
    }
}

void PainelParcelas::mostra_premio_total(bool mostra)
{
    Label13->setVisible(mostra);
    mskPlAvulso->setVisible(mostra);
}

// By instalment the production rows take the due dates, so the date controls are disabled and the
// explanation turns blue. The disabled date keeps its text, which the header still uses.
void PainelParcelas::mostra_opcao_producao()
{
    const bool vista = optProdVista->isChecked();
    mskDataProducao->setEnabled(vista);
    cmdDataProducao->setEnabled(vista);
    QPalette p = lblExplicaProducao->palette();
    p.setColor(QPalette::WindowText, vista ? QColor(0, 0, 0) : QColor(0, 0, 255));
    lblExplicaProducao->setPalette(p);
    fraDataProducao->setVisible(vista);
}

// The calendar hands back its choice through the global wc_data_escolhida. Clearing it first keeps
// an earlier choice from being taken when the calendar is closed without one.
void PainelParcelas::escolhe_data()
{
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        mskDataProducao->setText(Rotinas::wc_data_escolhida);
}

// Overwrites the due dates below linha and leaves those above. Each is worked out from the same
// base date d and its distance n, not from the row before: leaving index 3 writes indexes 4 to 11
// with n from 1 to 8. An invalid date proposes nothing.
void PainelParcelas::propoe_datas(int linha)
{
    if (linha >= 11)
        return;
    const QDate d = db::parseShownDate(mskVencParcela[linha]->text());
    if (!d.isValid())
        return;
    const bool trinta = opt30dias->isChecked();
    for (int n = 1; linha + n <= 11; ++n)
        mskVencParcela[linha + n]->setText(Rotinas::data_texto(cronograma::vencimento_proposto(d, n, trinta)));
}

// Leaving index 0 at 150,00 writes 15000 cents to indexes 1 to 11; a later correction at index 4
// changes 5 to 11 and leaves the first ones as they are.
void PainelParcelas::propoe_valores(int linha)
{
    if (linha >= 11)
        return;
    // The same amount, to the cent; nothing is proposed from a text that is
    // no amount.
    const std::optional<qint64> v = mskValParcela[linha]->units();
    if (!v)
        return;
    for (int i = linha + 1; i <= 11; ++i)
        mskValParcela[i]->setUnits(*v);
}

void PainelParcelas::propoe_forma(int linha)
{
    const int indice = cmbFormaParcela[linha]->currentIndex();
    for (int i = linha; i <= 11; ++i)
        cmbFormaParcela[i]->setCurrentIndex(indice);
}

int PainelParcelas::quantidade() const
{
    return cmbQtdParcelas->currentText().toInt();
}

bool PainelParcelas::parcelada() const
{
    return optProducaoParcelada->isChecked();
}

// Must pass before parcelas is used, because that method turns an unreadable amount into 0 without
// complaint. Stops at the first fault with a message and, where there is a field to correct, the
// focus on it.
bool PainelParcelas::consiste_producao()
{
    auto falha = [](QWidget *campo, const QString &mensagem) {
        Rotinas::mensagem_aviso(mensagem);
        if (campo)
            campo->setFocus();
        return false;
    };
    if (!widgets::checkBoxes(fraProducao) || !widgets::checkBoxes(fraParcelas))
        return false;
    // The header takes this date with either option, so a "Parcelada"
    // posting needs a real one too.
    if (const QString aviso = limites::confere_data(mskDataProducao->text(), QStringLiteral("Data de produção inválida."));
        !aviso.isEmpty())
        return falha(mskDataProducao->isEnabled() ? static_cast<QWidget *>(mskDataProducao) : optProdVista, aviso);
    // The total is required just when the owner set usaPremioTotal and it answers true. A box
    // without a value and one with 0,00 are refused alike.
    if (usaPremioTotal && usaPremioTotal()
        && mskPlAvulso->unitsOrZero().value_or(0) == 0)
        return falha(mskPlAvulso, QStringLiteral("Valor da prêmio líquido deve ser informado para lançamento de produção."));
    // The twelve lists are filled alike, so the first stands for the rest.
    if (cmbFormaParcela[0]->count() == 0)
        return falha(nullptr, listas::aviso_vazia(listas::Cadastro::FormasPagamento));
    for (int i = 0; i < 12; ++i) {
        // isHidden looks at the box's own flag, not at whether its frame is on screen, so it
        // follows the chosen count even while the window is not visible.
        if (mskVencParcela[i]->isHidden())
            continue;
        if (const QString aviso = limites::confere_data(mskVencParcela[i]->text(),
                                                       QStringLiteral("Data de vencimento da parcela %1 inválida.").arg(i + 1));
            !aviso.isEmpty())
            return falha(mskVencParcela[i], aviso);
        if (mskValParcela[i]->unitsOrZero().value_or(0) == 0)
            return falha(mskValParcela[i], QStringLiteral("Valor da parcela %1 inválido.").arg(i + 1));
    }
    return true;
}

// Visible rows run from the first without gaps, so nparcela goes from 1 to quantidade(). cancelado
// keeps its default "N"; in an alteration grava_parcelamento restores the earlier marks.
QList<lancamento::Parcela> PainelParcelas::parcelas(bool restituir) const
{
    QList<lancamento::Parcela> lista;
    for (int i = 0; i < 12; ++i) {
        if (mskVencParcela[i]->isHidden())
            continue;
        // Choices and proposals move just the visible list, so the code list is lined up here
        // before its text is read.
        cmbCFormaParcela[i]->setCurrentIndex(cmbFormaParcela[i]->currentIndex());
        const double v = money::toReal(mskValParcela[i]->units().value_or(0));
        // A refund turns the sign: 150,00 on the first line becomes number 1 with -150.00.
        lista.append({i + 1, db::parseShownDate(mskVencParcela[i]->text()), restituir ? -v : v,
                      cmbCFormaParcela[i]->currentText().toLongLong()});
    }
    return lista;
}

// Gives the field that Enter goes to, or null to stay. premioTotalAntesDaData sets the order:
// premium, date, count when true; date, premium, count otherwise, with the premium left out if
// usaPremioTotal does not ask for it.
QWidget *PainelParcelas::proximo(QWidget *de) const
{
    // A refund locks the count at one, so the focus passes over the disabled list to the first due
    // date.
    auto qtdOuPrimeira = [this]() -> QWidget * {
        return cmbQtdParcelas->isEnabled() ? static_cast<QWidget *>(cmbQtdParcelas) : mskVencParcela[0];
    };
    if (de == mskDataProducao)
        return !premioTotalAntesDaData && usaPremioTotal && usaPremioTotal() ? mskPlAvulso : qtdOuPrimeira();
    // With production by instalment the date is disabled and passed over.
    if (de == mskPlAvulso)
        return premioTotalAntesDaData && mskDataProducao->isEnabled() ? mskDataProducao : qtdOuPrimeira();
    if (de == cmbQtdParcelas)
        return mskVencParcela[0];
    for (int i = 0; i < 12; ++i) {
        if (de == mskVencParcela[i])
            return mskValParcela[i];
        if (de == mskValParcela[i])
            return cmbFormaParcela[i];
        if (de == cmbFormaParcela[i]) {
            // The last visible row leads to the owner's confirm widget. The bound is tested first,
            // as index 11 has no next row.
            if (i < 11 && !mskVencParcela[i + 1]->isHidden())
                return mskVencParcela[i + 1];
            return confirma ? confirma() : nullptr;
        }
    }
    return nullptr;
}

// Enter is consumed even when proximo gives null, so it does not reach the dialog's default
// button. Leaving a box starts the proposals, and that event is passed on so that the box still
// gets its own focus handling.
bool PainelParcelas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (QWidget *w = proximo(static_cast<QWidget *>(watched)))
                w->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 12; ++i) {
            if (watched == mskVencParcela[i])
                propoe_datas(i);
            else if (watched == mskValParcela[i])
                propoe_valores(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}
