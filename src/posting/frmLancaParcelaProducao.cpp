/*
 * Runs the dialog that records a policy's premium instalments and production, or alters a posting
 * already stored. monta builds the widgets around a hidden PainelParcelas, whose frames it places
 * in its own layouts, and then loads the lists; in an alteration the stored posting is laid over
 * those defaults. What was read stays in m_lido, and grava hands it to
 * lancamento::grava_parcelamento with the new rows, so that the save can tell whether the posting
 * changed meanwhile. Amounts are shown without sign: cmbDC holds the direction, and the sign is
 * put back when saving.
 */
#include "frmLancaParcelaProducao.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "cronograma.h"
#include "controles_lancamento.h"
#include "gravacao_lancamento.h"
#include "painel_parcelas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/money/money.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/maskedbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QTimer>
#include <QVBoxLayout>

namespace controles = lancamento::controles;
using controles::botoes;

frmLancaParcelaProducao::frmLancaParcelaProducao(QWidget *parent)
    : frmLancaParcelaProducao(seguro_do_chamador(parent), parent)
{
}

// m_altera fixes the mode at opening, so a later change of the global wc_operacao does not turn an
// open insertion into an alteration.
frmLancaParcelaProducao::frmLancaParcelaProducao(const SeguroAtual &seguro, QWidget *parent)
    : QDialog(parent)
    , m_seguro(seguro)
    , m_altera(Rotinas::wc_operacao == QStringLiteral("A"))
{
    monta();
}

void frmLancaParcelaProducao::monta()
{
    setObjectName(QStringLiteral("frmLancaParcelaProducao"));
    setWindowTitle(QStringLiteral("Lançamento de Parcelamento e Produção"));
    dtaMotivos = new db::DataControl(this);
    dtaMotivos->setObjectName(QStringLiteral("dtaMotivos"));
    dtaFormaPagto = new db::DataControl(this);
    dtaFormaPagto->setObjectName(QStringLiteral("dtaFormaPagto"));

    auto *principal = new QVBoxLayout(this);
    auto rotulo = [this](const QString &texto, const QString &nome) { return controles::rotulo(this, texto, nome); };
    lblCliente = rotulo(QStringLiteral("Cliente"), QStringLiteral("lblCliente"));
    lblSeguro = rotulo(QStringLiteral("Seguro"), QStringLiteral("lblSeguro"));
    lblProdutor = rotulo(QStringLiteral("Produtor"), QStringLiteral("lblProdutor"));
    principal->addWidget(lblCliente);
    principal->addWidget(lblSeguro);
    principal->addWidget(lblProdutor);

    painel = new PainelParcelas(this);
    // The panel owns the fields' logic, but its frames move to the dialog when they enter the
    // layouts below. It is hidden so that its empty remainder does not cover other controls.
    painel->hide();
    painel->inicio = [this] { return db::parseShownDate(m_seguro.inicio); };
    painel->usaPremioTotal = [] { return true; };
    painel->premioTotalAntesDaData = true;
    // cmdConfirmaC is still null here. The lambda reads the member when Enter leaves the last
    // instalment, by which time the button exists.
    painel->confirma = [this] { return cmdConfirmaC; };

    auto *topo = new QGridLayout;
    cmbDC = new QComboBox(this);
    cmbDC->setObjectName(QStringLiteral("cmbDC"));
    cmbMotivo = new QComboBox(this);
    cmbMotivo->setObjectName(QStringLiteral("cmbMotivo"));
    cmbSubMotivo = new QComboBox(this);
    cmbSubMotivo->setObjectName(QStringLiteral("cmbSubMotivo"));
    cmbSubMotivo->hide();
    topo->addWidget(rotulo(QStringLiteral("Parcela a Pagar ou Restituir"), QStringLiteral("Label17")), 0, 0);
    topo->addWidget(cmbDC, 1, 0);
    topo->addWidget(rotulo(QStringLiteral("Motivo do Lançamento:"), QStringLiteral("Label52")), 0, 1);
    topo->addWidget(cmbMotivo, 1, 1);
    // The total net premium stands on the dialog itself, with its hint.
    topo->addWidget(painel->Label13, 0, 2);
    topo->addWidget(painel->mskPlAvulso, 1, 2);
    auto *dica = rotulo(QStringLiteral("Para os casos de seguros mensais, digite o prêmio líquido mensal, multiplicado por 12."),
                        QStringLiteral("Label20"));
    dica->setWordWrap(true);
    topo->addWidget(dica, 2, 0, 1, 3);
    topo->setColumnStretch(3, 1);
    principal->addLayout(topo);
    auto *meio = new QHBoxLayout;
    meio->addWidget(painel->fraParcelas, 3);
    meio->addWidget(painel->fraProducao, 1, Qt::AlignTop);
    principal->addLayout(meio, 1);

    auto *linha = new QHBoxLayout;
    const auto b = botoes(this, linha,
                          {{QStringLiteral("cmdConfirmaC"), QStringLiteral("Confirma")},
                           {QStringLiteral("cmdSair"), QStringLiteral("Cancela")},
                           {QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda")}});
    QPushButton *confirma = b[0];
    cmdConfirmaC = confirma;
    QPushButton *sair = b[1];
    QPushButton *ajuda = b[2];
    principal->addLayout(linha);
    auto *txtHelp = new QLineEdit(QStringLiteral("71471"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    for (QWidget *w : {static_cast<QWidget *>(cmbDC), static_cast<QWidget *>(cmbMotivo)})
        w->installEventFilter(this);
    connect(confirma, &QPushButton::clicked, this, &frmLancaParcelaProducao::grava);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
    connect(cmbDC, &QComboBox::currentIndexChanged, this, &frmLancaParcelaProducao::dc_mudou);

    // Load.
    for (db::DataControl *d : {dtaMotivos, dtaFormaPagto}) {
        // With no database the lists cannot be loaded; m_semLancamento then makes the first
        // showEvent close the dialog.
        if (!d->setDatabaseName(Rotinas::wc_caminho_dados)) {
            ui::erroLeitura(this, d->lastError());
            m_semLancamento = true;
            return;
        }
    }
    dtaMotivos->setRecordSource(QStringLiteral("select * from motivos where ramo = ? order by codigo"), {m_seguro.ramo});
    if (!dtaMotivos->refresh())
        m_leitura.failed(this, dtaMotivos->lastError());
    // The panel reads the payment forms as it fills its lists.
    dtaFormaPagto->setRecordSource(QStringLiteral("select * from formapagto order by descricao collate ptbr, codigo"));
    // An alteration keeps the direction of the stored posting. carrega_lancamento can still set
    // it, since disabling a combo stops the user and not the code.
    cmbDC->setEnabled(!m_altera);
    // Opened at its final size, so it stays centred on the policy window.
    resize(sizeHint().expandedTo(QSize(900, 560)));
    carrega_combos();
}

// Runs again after a refused alteration, so it resets the controls before reading. The defaults
// must come first: carrega_producao clears the rows and the production date, and would wipe stored
// values loaded earlier.
void frmLancaParcelaProducao::carrega_combos()
{
    cmbDC->clear();
    cmbDC->addItems({QStringLiteral("Parcela a Pagar"), QStringLiteral("Parcela a Restituir")});
    cmbDC->setCurrentIndex(0);
    // The two lists run in parallel, description in cmbMotivo and code in the hidden cmbSubMotivo,
    // so one index serves both.
    widgets::fillComboPair(cmbMotivo, cmbSubMotivo, dtaMotivos, QStringLiteral("motivo"), QStringLiteral("codigo"));
    cmbMotivo->setCurrentIndex(cmbMotivo->count() > 0 ? 0 : -1);
    cmbSubMotivo->setCurrentIndex(cmbSubMotivo->count() > 0 ? 0 : -1);
    if (!painel->carrega_producao(dtaFormaPagto))
        m_leitura.failed(this, dtaFormaPagto->lastError());
    if (m_altera)
        carrega_lancamento();
}

void frmLancaParcelaProducao::carrega_lancamento()
{
    using lancamento::LancamentoLido;
    QString erro;
    if (!lancamento::le_lancamento(dtaMotivos->connection(), m_seguro.chave, &m_lido, &erro)) {
        m_leitura.failed(this, erro);
        return;
    }
    if (!m_lido.cabecalho.found) {
        m_semLancamento = true;
        return;
    }
    const db::RowSnapshot &cab = m_lido.cabecalho;
    Rotinas::posiciona_combo(cmbMotivo, cmbSubMotivo, cab.value(QStringLiteral("motivo")));
    const db::RowSnapshot &parcelas = m_lido.parcelas;
    const qsizetype total = parcelas.rows();
    for (int b = 0; b < total && b < 12; ++b) {
        auto valor = [&](const char *coluna) { return parcelas.value(QString::fromLatin1(coluna), b); };
        Rotinas::posiciona_combo(painel->cmbFormaParcela[b], painel->cmbCFormaParcela[b], valor("formapagto"));
        painel->mskVencParcela[b]->setText(db::dateFromStorage(valor("vencimento")));
        const qint64 centavos = money::fromReal(valor("valor"));
        // The sign moves to cmbDC and the box gets the absolute value: a stored -150.00 is -15000
        // cents, selects the refund and shows as 150,00.
        if (centavos < 0)
            cmbDC->setCurrentIndex(1);
        painel->mskValParcela[b]->setUnits(std::abs(centavos));
        // Must follow the change of cmbDC: the first negative amount runs dc_mudou, which puts the
        // count back to one. Each pass raises it again, so three refunded rows end at index 2 with
        // three lines visible.
        painel->cmbQtdParcelas->setCurrentIndex(b);
    }
    painel->mskDataProducao->setText(db::dateFromStorage(cab.value(QStringLiteral("data"))));
    const db::RowSnapshot &producao = m_lido.producao;
    if (producao.value(QStringLiteral("tipo")).toString() == QStringLiteral("A"))
        painel->optProdVista->setChecked(true);
    else
        painel->optProducaoParcelada->setChecked(true);
    // The rows summed in cents, as stored.
    qint64 soma = 0;
    // Whole cents keep floating-point drift out of the total: 33.33, 33.33 and 33.34 add up to
    // 10000 cents, shown as 100,00.
    for (qsizetype i = 0; i < producao.rows(); ++i)
        soma += money::fromReal(producao.value(QStringLiteral("valorprod"), i));
    painel->mskPlAvulso->setUnits(std::abs(soma));
    // The panel has twelve rows: a posting with more (written by another
    // program) is shown in part, and saving it would delete the rest.
    if (total > 12)
        m_leitura.partial(this, QStringLiteral("Este lançamento tem %1 parcelas, e esta janela mostra só as 12 "
                                               "primeiras: ele pode ser consultado aqui, mas não alterado.")
                                    .arg(money::format(total, 0)));
}

// A window can receive several show events, so wl_primeira limits this work to the first. In an
// alteration the focus starts at cmbMotivo because cmbDC is disabled.
void frmLancaParcelaProducao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!wl_primeira)
        return;
    wl_primeira = false;
    if (m_semLancamento) {
        Rotinas::mensagem_aviso(QStringLiteral("O lançamento escolhido não foi encontrado no arquivo de dados."));
        // Closing waits for the event loop: a dialog run by exec() has not entered its loop yet
        // while it is being shown.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    lblCliente->setText(QStringLiteral("Cliente: ") + m_seguro.cliente);
    lblSeguro->setText(QStringLiteral("Seguro: ") + m_seguro.descricao);
    lblProdutor->setText(QStringLiteral("Produtor: ") + m_seguro.nomeProdutor);
    (m_altera ? cmbMotivo : cmbDC)->setFocus();
}

// A refund chosen by hand has a single instalment, so the count is set to one and locked. Clearing
// the combo gives index -1, which takes the other branch and unlocks it.
void frmLancaParcelaProducao::dc_mudou()
{
    if (cmbDC->currentIndex() == 1) {
        painel->cmbQtdParcelas->setCurrentIndex(0);
        painel->cmbQtdParcelas->setEnabled(false);
    } else {
        painel->cmbQtdParcelas->setEnabled(true);
    }
}

// Checks, asks, gathers the fields into a Parcelamento and writes it. The dialog closes on
// success; after a failure it stays open, and an alteration may be read again.
void frmLancaParcelaProducao::grava()
{
    if (!m_leitura.allowsSave(this))
        return;
    // Starts from the dialog as a whole because monta moved mskPlAvulso out of the panel's frames,
    // the two places consiste_producao passes to checkBoxes.
    if (!widgets::checkBoxes(this) || !painel->consiste_producao())
        return;
    if (cmbMotivo->currentIndex() < 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Selecione uma opção !"));
        cmbMotivo->setFocus();
        return;
    }
    if (ui::message(this, QStringLiteral("Pode Gravar Lançamentos ?"), QStringLiteral("Salvar"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;
    // One flag goes to both parcelas and producao_gravada, so instalments and production follow
    // the same direction.
    const bool devolve = cmbDC->currentIndex() == 1;
    // The user moves just cmbMotivo; the hidden list has to follow before its text is read as the
    // code below.
    cmbSubMotivo->setCurrentIndex(cmbMotivo->currentIndex());
    lancamento::Parcelamento p;
    p.chave = m_altera ? m_seguro.chave : 0;
    p.codseguro = m_seguro.codseguro;
    p.produtor = m_seguro.produtor;
    // Read in either production mode, since the header needs a date; consiste_producao has already
    // refused an invalid one.
    p.data = db::parseShownDate(painel->mskDataProducao->text());
    p.motivo = cmbSubMotivo->currentText().toLongLong();
    p.tparcelas = painel->quantidade();
    p.parcelas = painel->parcelas(devolve);
    cronograma::BaseProducao base;
    base.tipo = cronograma::Tipo::Avulso;
    base.parcelada = painel->parcelada();
    base.parcelas = p.tparcelas;
    base.premioTotal = controles::valor(painel->mskPlAvulso);
    p.producao = lancamento::linhas_producao(base.parcelada, p.parcelas, cronograma::producao_gravada(base, devolve),
                                             p.data);
    p.lido = m_lido;
    QString erro;
    bool recusada = false;
    if (!lancamento::grava_parcelamento(dtaMotivos->connection(), p, &erro, &recusada)) {
        // Another workstation's change to an altered posting: it may be read again.
        std::function<void()> leDeNovo;
        if (m_altera)
            leDeNovo = [this] {
                // Also replaces m_lido, so the next save is compared with the rows now on screen.
                // If the posting has been deleted meanwhile, nothing is left to alter and the
                // dialog closes.
                carrega_combos();
                if (m_semLancamento)
                    reject();
            };
        ui::recusaGravacao(this, erro, recusada, leDeNovo);
        return;
    }
    accept();
}

// Enter moves the focus along cmbDC, cmbMotivo and mskPlAvulso, from where the panel's own filter
// takes over. Returning true consumes the key; otherwise QDialog could press its default button.
bool frmLancaParcelaProducao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == cmbDC) {
                cmbMotivo->setFocus();
                return true;
            }
            if (watched == cmbMotivo) {
                painel->mskPlAvulso->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
