/*
 * A dialog shows one premium instalment and cancels it, alone or with the later ones of its
 * posting. Its data arrives in a SeguroAtual, given directly or read from the parent window. The
 * status shown decides the direction: with "Cancelada" the same two options reactivate instead.
 * Confirming opens a connection, hands the keys and both choices to lancamento::cancela_parcelas,
 * and accepts the dialog if that succeeds.
 */
#include "frmCancelaParcela.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "controles_lancamento.h"
#include "gravacao_lancamento.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace controles = lancamento::controles;
using controles::botoes;

// Reads the parent window into a SeguroAtual and passes it to the other constructor, so both ways
// of opening share one setup.
frmCancelaParcela::frmCancelaParcela(QWidget *parent)
    : frmCancelaParcela(seguro_do_chamador(parent), parent)
{
}

frmCancelaParcela::frmCancelaParcela(const SeguroAtual &seguro, QWidget *parent)
    : QDialog(parent)
    , m_seguro(seguro)
{
    monta();
}

frmCancelaParcela::~frmCancelaParcela() = default;

void frmCancelaParcela::monta()
{
    setObjectName(QStringLiteral("frmCancelaParcela"));
    setWindowTitle(QStringLiteral("Cancelar ou Reativar Parcela"));
    auto *principal = new QVBoxLayout(this);
    auto rotulo = [this](const QString &texto, const QString &nome = {}) {
        return controles::rotulo(this, texto, nome);
    };
    principal->addWidget(rotulo(QStringLiteral("Cliente: ") + m_seguro.cliente, QStringLiteral("lblCliente")));
    principal->addWidget(rotulo(QStringLiteral("Seguro: ") + m_seguro.descricao, QStringLiteral("lblSeguro")));
    principal->addWidget(rotulo(QStringLiteral("Produtor: ") + m_seguro.nomeProdutor, QStringLiteral("lblProdutor0")));
    auto *g = new QGridLayout;
    const QStringList cabecalhos{QStringLiteral("Nº"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                                 QStringLiteral("Forma de Pagamento"), QStringLiteral("Status")};
    const QStringList nomes{QStringLiteral("lblnparcela"), QStringLiteral("lblVencimento"), QStringLiteral("lblValor"),
                            QStringLiteral("lblForma"), QStringLiteral("lblStatus")};
    // The headings, object names and values are parallel lists: position i of each belongs to
    // column i of the grid, so a new column needs an entry in all three and a higher loop bound.
    const QStringList valores{m_seguro.numero, m_seguro.vencimento, m_seguro.valor, m_seguro.forma, m_seguro.status};
    for (int i = 0; i < 5; ++i) {
        g->addWidget(rotulo(cabecalhos[i], QStringLiteral("lblProdutor%1").arg(i + 1)), 0, i);
        QLabel *valor = rotulo(valores[i], nomes[i]);
        valor->setFrameShape(QFrame::StyledPanel);
        g->addWidget(valor, 1, i);
        // Column 4 is the status, and its label is kept because reativa() reads the text back from
        // it.
        if (i == 4)
            lblStatus = valor;
    }
    principal->addLayout(g);
    optTodas = new QRadioButton(QStringLiteral("Cancelar esta parcela e as demais a vencer para este lançamento."), this);
    optTodas->setObjectName(QStringLiteral("optTodas"));
    optUma = new QRadioButton(QStringLiteral("Cancelar apenas esta parcela."), this);
    optUma->setObjectName(QStringLiteral("optUma"));
    optTodas->setChecked(true);
    principal->addWidget(optTodas);
    principal->addWidget(optUma);
    auto *linha = new QHBoxLayout;
    const auto b = botoes(this, linha,
                          {{QStringLiteral("cmdConfirmaC"), QStringLiteral("Confirma")},
                           {QStringLiteral("cmdSair"), QStringLiteral("Cancela")},
                           {QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda")}});
    QPushButton *confirma = b[0];
    QPushButton *sair = b[1];
    QPushButton *ajuda = b[2];
    principal->addLayout(linha);
    auto *txtHelp = new QLineEdit(QStringLiteral("71472"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();
    connect(confirma, &QPushButton::clicked, this, &frmCancelaParcela::confirma);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajuda, &QPushButton::clicked, this, [txtHelp] { Rotinas::mostra_ajuda(txtHelp->text()); });
}

// The direction rests on this exact text. If the wording of the status changes, the comparison
// must change with it, or a cancelled instalment would be cancelled again instead of reactivated.
bool frmCancelaParcela::reativa() const
{
    return lblStatus->text() == QStringLiteral("Cancelada");
}

// The option texts are changed on the first show alone; wl_primeira keeps later shows from
// repeating it.
void frmCancelaParcela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!wl_primeira)
        return;
    wl_primeira = false;
    if (reativa()) {
        optTodas->setText(QStringLiteral("Reativar esta parcela e as demais a vencer para este lançamento."));
        optUma->setText(QStringLiteral("Reativar apenas esta parcela."));
    }
}

void frmCancelaParcela::confirma()
{
    // A zero key or instalment number means there is nothing to act on, so the dialog closes as
    // rejected before a connection is opened.
    if (m_seguro.chave == 0 || m_seguro.nparcela == 0) {
        reject();
        return;
    }
    db::Connection conexao(Rotinas::wc_caminho_dados);
    QString erro;
    bool recusada = false;
    if (!conexao.isOpen()) {
        ui::erroBanco(this, conexao.lastError());
        return;
    }
    // The fourth argument widens the action to the later instalments, and the fifth is true to
    // cancel and false to reactivate. On failure the dialog stays open, so the user can try again.
    if (!lancamento::cancela_parcelas(conexao, m_seguro.chave, m_seguro.nparcela, optTodas->isChecked(), !reativa(),
                                      &erro, &recusada)) {
        ui::recusaGravacao(this, erro, recusada);
        return;
    }
    accept();
}
