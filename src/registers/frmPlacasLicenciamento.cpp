/*
 * Edits the calendar that gives each final plate digit its licensing months, one row of two combo
 * boxes per digit. carrega_combos reads the table into the boxes and keeps a copy in m_lidos; on
 * confirmation meses_escolhidos turns the boxes back into months and grava_meses compares and
 * writes them in one guarded write. The boxes and m_lidos must come from the same read, since that
 * copy tells which digits changed here and whether another workstation changed them too.
 */
#include "frmPlacasLicenciamento.h"

#include "platform/db/guard.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace licenciamento {

// Row 0 gives 1, row 8 gives 9 and row 9 wraps to 0; linha must be 0 to 9.
int digito_da_linha(int linha)
{
    return linha == 9 ? 0 : linha + 1;
}

// Two passes: the first compares, the second writes, so a conflict in the last digit is found
// before the first update. With an empty lidos the first pass skips every digit and the second
// writes them all.
bool grava_meses(db::Connection &c, const QList<MesesFinal> &meses, QString *erro, const QList<MesesFinal> &lidos,
                 bool *outraEstacao)
{
    return db::guardedWrite(c, [&](db::Guard &guarda) {
        for (const MesesFinal &m : meses) {
            const auto lido =
                std::find_if(lidos.cbegin(), lidos.cend(), [&](const MesesFinal &l) { return l.final == m.final; });
            if (lido == lidos.cend())
                continue;
            if (*lido == m) // left as read: neither compared nor written
                continue;
            // A missing row and a Null month read as no month.
            const qint64 outros = c.scalar(QStringLiteral("select count(*) from licencia where final = ? "
                                                          "and (coalesce(veiculo, 0) <> ? or coalesce(caminhao, 0) <> ?)"),
                                           {m.final, lido->veiculo, lido->caminhao})
                                      .toLongLong();
            if (c.failed())
                return false;
            // Suppose digit 3 was read as 4 and 9. A stored 5 and 9 counts one row and refuses the
            // save; a stored 4 and 9, or no row at all, counts none.
            if (outros > 0) {
                guarda.refuse(
                    QStringLiteral("O calendário de licenciamento foi alterado por outra estação; nada foi gravado."));
                return false;
            }
        }
        for (const MesesFinal &m : meses) {
            // Equality covers the digit and both months, so only a digit left as read is skipped.
            // The insert below runs only when the update succeeded and changed no row; a failed
            // update ends the chain.
            if (!lidos.isEmpty() && lidos.contains(m))
                continue;
            // An update that finds no row changes none: the digit gets its row.
            const bool ok = c.exec(QStringLiteral("update licencia set veiculo = ?, caminhao = ? where final = ?"),
                                   {m.veiculo, m.caminhao, m.final})
                && (c.changes() > 0
                    || c.exec(QStringLiteral("insert into licencia (final, veiculo, caminhao) values (?, ?, ?)"),
                              {m.final, m.veiculo, m.caminhao}));
            if (!ok)
                return false;
        }
        return true;
    }).into(erro, outraEstacao);
}

} // namespace licenciamento

namespace {
const QStringList &nomesMeses()
{
    static const QStringList nomes{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
        QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    return nomes;
}

// The box is editable, yet typing adds nothing: NoInsert keeps typed text out of the list, and
// each edit is replaced at once by item 0. textEdited does not fire for text set by code, so that
// replacement starts no loop.
QComboBox *caixaMes(const QString &nome, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setMaxVisibleItems(12);
    c->setMinimumWidth(150);
    // Typing into the box picks its first month at once; a month is
    // chosen from the list.
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c] { c->setCurrentIndex(0); });
    return c;
}
} // namespace

frmPlacasLicenciamento::frmPlacasLicenciamento(QWidget *parent)
    : registros::JanelaRegistro(parent, QStringLiteral("frmPlacasLicenciamento"),
                                QStringLiteral("Final de Placa para Licenciamento"), QStringLiteral("116"))
{
    dtaLicencia = new db::DataControl(this);
    dtaLicencia->setObjectName(QStringLiteral("dtaLicencia"));

    auto *titulo = new QLabel(QStringLiteral("MÊS PARA LICENCIAMENTO"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->setAlignment(Qt::AlignCenter);

    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(12);
    auto *cab1 = new QLabel(QStringLiteral("Final da Placa"), this);
    auto *cab2 = new QLabel(QStringLiteral("Veículo Automotor, Reboque ou Semi-Reboque"), this);
    auto *cab3 = new QLabel(QStringLiteral("Caminhão"), this);
    cab1->setObjectName(QStringLiteral("Label2"));
    cab2->setObjectName(QStringLiteral("Label3"));
    cab3->setObjectName(QStringLiteral("Label5"));
    for (QLabel *l : {cab1, cab2, cab3}) {
        l->setFont(negrito);
        l->setWordWrap(true);
    }
    grade->addWidget(cab1, 0, 0);
    grade->addWidget(cab2, 0, 1);
    grade->addWidget(cab3, 0, 2);
    for (int n = 0; n < 10; ++n) {
        // The row's background shape, behind its label and boxes.
        auto *fundo = new QFrame(this);
        // Created before the label and boxes of its row because Qt stacks later siblings above
        // earlier ones. Object names carry the row, not the digit: the last row holds Shape19,
        // Label49 and cmbVeiculo9 but shows Final 0.
        fundo->setObjectName(QStringLiteral("Shape1%1").arg(n));
        fundo->setAutoFillBackground(true);
        QPalette pal = fundo->palette();
        pal.setColor(QPalette::Window, QColor(147, 202, 223));
        fundo->setPalette(pal);
        grade->addWidget(fundo, n + 1, 0, 1, 3);

        const int digito = licenciamento::digito_da_linha(n);
        auto *rotulo = new QLabel(QStringLiteral("Final %1").arg(digito), this);
        rotulo->setObjectName(QStringLiteral("Label4%1").arg(n));
        rotulo->setContentsMargins(8, 0, 0, 0);
        grade->addWidget(rotulo, n + 1, 0);
        cmbVeiculo[n] = caixaMes(QStringLiteral("cmbVeiculo%1").arg(n), this);
        cmbCaminhao[n] = caixaMes(QStringLiteral("cmbCaminhao%1").arg(n), this);
        grade->addWidget(cmbVeiculo[n], n + 1, 1);
        grade->addWidget(cmbCaminhao[n], n + 1, 2);
    }

    QAbstractButton *cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"));
    QAbstractButton *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"));
    QAbstractButton *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdConfirma);
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdCancela);
    botoes->addStretch(1);
    setTabOrder(cmdConfirma, cmdAjuda);
    setTabOrder(cmdAjuda, cmdCancela);

    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(titulo);
    corpo->addLayout(grade);
    corpo->addSpacing(8);
    corpo->addLayout(botoes);

    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmPlacasLicenciamento::cmdConfirma_Click);
    connect(cmdCancela, &QAbstractButton::clicked, this, &frmPlacasLicenciamento::cmdCancela_Click);
    // Closing the window goes through the same question as Cancela.
    ui::closeAsCancel(this, [this] { cmdCancela_Click(); });
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });

    // On failure the boxes are still filled with month names below, and carrega_combos stays
    // silent while the connection is closed, so the error is reported once.
    if (!dtaLicencia->setDatabaseName(Rotinas::wc_caminho_dados))
        m_leitura.failed(this, dtaLicencia->lastError());
    carrega_combos();
}

// Runs at construction and is handed to recusaGravacao as the reload after a save that did not go
// through. It starts by emptying m_lidos and the boxes, so a second run leaves ten entries, not
// twenty, and replaces the months chosen by the user with the stored ones.
void frmPlacasLicenciamento::carrega_combos()
{
    QString erro;
    m_lidos.clear();
    for (int n = 0; n < 10; ++n) {
        cmbVeiculo[n]->clear();
        cmbCaminhao[n]->clear();
        cmbVeiculo[n]->addItems(nomesMeses());
        cmbCaminhao[n]->addItems(nomesMeses());
        dtaLicencia->setRecordSource(QStringLiteral("select * from licencia where final=?"),
                                     {licenciamento::digito_da_linha(n)});
        // The first error is kept and the loop goes on, so all ten rows get their lists and one
        // message covers them.
        if (!dtaLicencia->refresh() && erro.isEmpty())
            erro = dtaLicencia->lastError();
        // A missing row, or a stored 0, leaves the box without a month.
        const int veiculo = dtaLicencia->eof() ? 0 : dtaLicencia->value(QStringLiteral("veiculo")).toInt();
        const int caminhao = dtaLicencia->eof() ? 0 : dtaLicencia->value(QStringLiteral("caminhao")).toInt();
        m_lidos.append({licenciamento::digito_da_linha(n), veiculo, caminhao});
        // Month 3 selects index 2. The -1 has to be set explicitly, since filling an empty combo
        // box selects its first item and would show Janeiro for a digit without a month.
        cmbVeiculo[n]->setCurrentIndex(veiculo >= 1 && veiculo <= 12 ? veiculo - 1 : -1);
        cmbCaminhao[n]->setCurrentIndex(caminhao >= 1 && caminhao <= 12 ? caminhao - 1 : -1);
    }
    if (!erro.isEmpty() && dtaLicencia->connection().isOpen())
        m_leitura.failed(this, erro);
}

// The reverse of carrega_combos, in the same row order: index 2 gives month 3, and the last entry
// is digit 0.
QList<licenciamento::MesesFinal> frmPlacasLicenciamento::meses_escolhidos() const
{
    QList<licenciamento::MesesFinal> meses;
    for (int n = 0; n < 10; ++n) {
        licenciamento::MesesFinal m;
        m.final = licenciamento::digito_da_linha(n);
        m.veiculo = cmbVeiculo[n]->currentIndex() + 1; // no month selected: 0
        m.caminhao = cmbCaminhao[n]->currentIndex() + 1;
        meses.append(m);
    }
    return meses;
}

// Stops before asking when the read guard forbids saving, and stays open on a No or a failed save.
void frmPlacasLicenciamento::cmdConfirma_Click()
{
    if (!m_leitura.allowsSave(this))
        return;
    if (ui::message(this, QStringLiteral("Pode gravar alterações ?"), QStringLiteral("Gravar"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes)
        return;
    QString erro;
    bool outraEstacao = false;
    // With every box as it was read, both passes skip all ten digits and the window is accepted
    // without a write.
    if (!licenciamento::grava_meses(dtaLicencia->connection(), meses_escolhidos(), &erro, m_lidos, &outraEstacao)) {
        ui::recusaGravacao(this, erro, outraEstacao, [this] { carrega_combos(); });
        return;
    }
    accept();
}

void frmPlacasLicenciamento::cmdCancela_Click()
{
    if (ui::perguntaArriscada(this, QStringLiteral("Pode sair sem gravar alterações ?"), QStringLiteral("Cancelar"))
        == ui::Answer::Yes)
        reject();
}
