/*
 * Holds the working parts of a dialog that settles one commission row: the amount and date boxes,
 * the choice of what becomes of the balance, the checks and the save. The constructor makes the
 * boxes and remembers the row as read; montaRodape then makes the balance options and the confirm
 * button, so it must run before geraSaldo, confere or grava, which use those options. confere
 * judges what was typed and grava writes without judging it again, so confere has to pass first.
 * Amounts are kept as whole cents.
 */
#include "dialogo_acerto.h"

#include "acerto.h"
#include "common/limites.h"
#include "common/rotinas.h"
#include "controles_contas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/maskedbox.h"
#include "platform/money/money.h"
#include "platform/widgets/numberboxes.h"
#include "platform/widgets/picturebutton.h"
#include "shell/frmCalendario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

bool data_valida(const widgets::MaskedBox *caixa)
{
    return db::inCalendar(db::parseShownDate(caixa->text()));
}

} // namespace

// dtaComissoes must stand on the row to settle and outlive the dialog. It must also stay on that
// row until grava, which takes the row's code from the control again at that moment.
DialogoAcerto::DialogoAcerto(QWidget *parent, db::DataControl *dtaComissoes, const QString &nome,
                             const QString &titulo, const QString &ajuda)
    : QDialog(parent), m_dados(dtaComissoes)
{
    // The row as the dialog shows it; settled against it only if no other
    // workstation changed it meanwhile.
    m_lido = m_dados->loaded(QStringLiteral("comissoes"),
                             {QStringLiteral("vencimento"), QStringLiteral("vlcorretora"), QStringLiteral("vlprodutor"),
                              QStringLiteral("dtrecebe"), QStringLiteral("dtpaga")});
    setObjectName(nome);
    setWindowTitle(titulo);
    txtHelp = new QLineEdit(ajuda, this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    mskData = new widgets::DateBox(this, QStringLiteral("Data"));
    mskData->setObjectName(QStringLiteral("mskData"));
    mskData->setRefusal(QStringLiteral("Data de recebimento inválida."));
    mskData->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    cmdData = contas::botao_data(this, QStringLiteral("cmdData"));
    mskTotal = caixaValor(QStringLiteral("mskTotal"), true);
    mskSaldoTotal = caixaValor(QStringLiteral("mskSaldoTotal"), false);
    mskDataSaldo = new widgets::DateBox(this, QStringLiteral("Gerar Novo Lançamento do Saldo para dia"));
    mskDataSaldo->setObjectName(QStringLiteral("mskDataSaldo"));
    mskDataSaldo->setRefusal(QStringLiteral("Data de recebimento do saldo inválida."));
    mskDataSaldo->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    cmdDataSaldo = contas::botao_data(this, QStringLiteral("cmdDataSaldo"));
    connect(cmdData, &QAbstractButton::clicked, this, [this] { escolheData(mskData, false); });
    connect(cmdDataSaldo, &QAbstractButton::clicked, this, [this] { escolheData(mskDataSaldo, true); });
}

// Yellow marks a box the user may change, as the note in the footer says. A computed box is
// read-only and also refuses focus, so Tab passes over it.
widgets::AmountBox *DialogoAcerto::caixaValor(const QString &nome, bool editavel)
{
    auto *c = new widgets::AmountBox(this, nome, 2, true);
    c->setObjectName(nome);
    if (editavel) {
        c->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    } else {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    return c;
}

// One logical row takes two grid rows, caption above box: linha 3 fills grid rows 6 and 7. The
// caption also becomes the field name of the box. An amount box is passed directly, but a date box
// is looked for among the children of caixa, so it has to come wrapped by linhaData.
void DialogoAcerto::poe(QGridLayout *grade, int linha, int coluna, const QString &legenda, QWidget *caixa)
{
    grade->addWidget(new QLabel(legenda, this), linha * 2, coluna);
    if (auto *valor = qobject_cast<widgets::AmountBox *>(caixa))
        valor->setField(legenda);
    for (auto *data : caixa->findChildren<widgets::DateBox *>())
        data->setField(legenda);
    grade->addWidget(caixa, linha * 2 + 1, coluna);
}

QWidget *DialogoAcerto::linhaData(widgets::MaskedBox *caixa, QAbstractButton *botao)
{
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    caixa->setParent(w);
    botao->setParent(w);
    widgets::fitText(caixa, QStringLiteral("00/00/0000"));
    l->addWidget(caixa);
    l->addWidget(botao);
    l->addStretch();
    return w;
}

void DialogoAcerto::montaRodape(QBoxLayout *corpo)
{
    auto *destino = new QGroupBox(QStringLiteral("Destino do Saldo"), this);
    auto *ld = new QVBoxLayout(destino);
    optGeraSaldo = new QRadioButton(QStringLiteral("Gerar Novo Lançamento do Saldo para dia:"), destino);
    optGeraSaldo->setObjectName(QStringLiteral("optGeraSaldo"));
    optDescarta = new QRadioButton(QStringLiteral("Descartar Saldo"), destino);
    optDescarta->setObjectName(QStringLiteral("optDescarta"));
    // Discarding is the default, so a balance row is added only when the user asks for one. The
    // two options exclude each other because they share the group box as parent.
    optDescarta->setChecked(true);
    auto *lg = new QHBoxLayout;
    lg->addWidget(optGeraSaldo);
    lg->addWidget(linhaData(mskDataSaldo, cmdDataSaldo));
    ld->addLayout(lg);
    ld->addWidget(optDescarta);
    // Hidden in room kept for them, so showing the date does not resize the dialog.
    for (QWidget *w : {static_cast<QWidget *>(mskDataSaldo), static_cast<QWidget *>(cmdDataSaldo)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    mskDataSaldo->hide();
    cmdDataSaldo->hide();
    corpo->addWidget(destino);
    // clicked fires for the user alone, and again on an option already chosen, which proposes the
    // date anew. The discard option uses toggled instead, so the date is also hidden when
    // geraSaldo switches back to it in code.
    connect(optGeraSaldo, &QRadioButton::clicked, this, &DialogoAcerto::geraSaldo);
    connect(optDescarta, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) {
            mskDataSaldo->hide();
            cmdDataSaldo->hide();
        }
    });

    auto *nota = new QLabel(QStringLiteral("Somente os campos com fundo amarelo podem ser alterados!"), this);
    corpo->addWidget(nota);

    auto botao = [this](const QString &nome, const QString &texto, QStyle::StandardPixmap figura) {
        auto *b = new widgets::PictureButton(style()->standardIcon(figura), texto, this);
        b->setObjectName(nome);
        b->setMinimumSize(64, 60);
        return b;
    };
    cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), QStyle::SP_DialogOkButton);
    auto *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), QStyle::SP_DialogCancelButton);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cmdConfirma);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    botoes->addWidget(cmdCancela);
    corpo->addLayout(botoes);
    connect(cmdCancela, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });
}

void DialogoAcerto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mskTotal->setFocus();
}

void DialogoAcerto::mostraSaldoTotal(qint64 centavos)
{
    m_saldoTotal = centavos;
    mskSaldoTotal->setUnits(centavos);
}

// Zero when the box yields no amount; a caller that must tell a bad entry from zero looks at
// units() first, as confere does.
qint64 DialogoAcerto::total() const
{
    return mskTotal->unitsOrZero().value_or(0);
}

// Proposes a date one month after the settlement date, and only when there is a balance to carry.
// A zero or negative balance warns and returns the choice to discarding.
void DialogoAcerto::geraSaldo()
{
    if (saldoTotal() <= 0) {
        Rotinas::mensagem_aviso(QStringLiteral("Não há Saldo para gerar novo lançamento !"));
        optDescarta->setChecked(true);
        return;
    }
    // With no valid date typed there is no day to propose; the user types one.
    const QDate data = db::parseShownDate(mskData->text());
    mskDataSaldo->setText(data.isValid() ? Rotinas::formata_data(Rotinas::soma_meses(data, 1)) : QString());
    mskDataSaldo->show();
    cmdDataSaldo->show();
}

// The calendar exchanges dates through the Rotinas statics. The chosen date is cleared first, so
// closing the calendar without a choice leaves the box as it was instead of taking an earlier
// pick. With desdeACaixa the calendar starts from the box's date, or today if that is not valid;
// without it the starting date is left as last set.
void DialogoAcerto::escolheData(widgets::MaskedBox *caixa, bool desdeACaixa)
{
    if (desdeACaixa)
        Rotinas::wc_data_inicial = data_valida(caixa) ? caixa->text() : Rotinas::formata_data(ui::hoje());
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    // Back from the calendar the dialog is active again: the amount takes the focus.
    ui::execModal(&calendario, [this] { mskTotal->setFocus(); });
    if (!Rotinas::wc_data_escolhida.isEmpty())
        caixa->setText(Rotinas::wc_data_escolhida);
}

// Stops at the first failure, warns and puts the focus on the field at fault. The order matters:
// an unreadable total counts as zero in total(), so it is refused before the amount is compared.
// previsto is in currency units, so the cents are converted first: 15050 becomes 150.50.
bool DialogoAcerto::confere(double previsto, const QString &nomeValor)
{
    auto falha = [](QWidget *campo, const QString &mensagem) {
        Rotinas::mensagem_aviso(mensagem);
        campo->setFocus();
        return false;
    };
    if (const QString aviso = limites::confere_data(mskData->text(), QStringLiteral("Data de recebimento inválida."));
        !aviso.isEmpty())
        return falha(mskData, aviso);
    // A total that is no amount is refused as such, never as a missing one.
    if (!mskTotal->isBlank() && !mskTotal->units()) {
        widgets::refuse(mskTotal, mskTotal->refusal());
        return false;
    }
    if (const QString aviso = acerto::recusa_valor(money::toReal(total()), previsto, nomeValor);
        !aviso.isEmpty())
        return falha(mskTotal, aviso);
    if (optGeraSaldo->isChecked()) {
        if (const QString aviso =
                limites::confere_data(mskDataSaldo->text(), QStringLiteral("Data de recebimento do saldo inválida."));
            !aviso.isEmpty())
            return falha(mskDataSaldo, aviso);
        // The amount may have changed since the option was chosen.
        if (saldoTotal() <= 0)
            return falha(mskTotal, QStringLiteral("Não há Saldo para gerar novo lançamento !"));
    }
    // The rest of the boxes (the parts typed) hold amounts.
    return widgets::checkBoxes(this);
}

// linha holds the settled values and saldo the start of the balance row, taken by value because it
// is completed here. feita is a column name placed straight into the SQL text, so it must be a
// fixed name from the code, never typed input. On failure the user has already been told when this
// returns false.
bool DialogoAcerto::grava(const QVariantMap &linha, QVariantMap saldo, const QStringList &copia, const QString &feita,
                          const std::function<QString(const QString &)> &jaFeita)
{
    db::Connection &c = m_dados->connection();
    const QVariant codigo = m_dados->value(QStringLiteral("codcomissao"));
    QString avisoJaFeita;
    const db::Written r = db::guardedWrite(c, [&](db::Guard &g) {
        // A settlement date already in the file means someone else settled the row. This is asked
        // before the comparison with m_lido, which covers dtrecebe and dtpaga too and would give
        // only the general message that the row was altered.
        const QVariant gravada =
            c.scalar(QStringLiteral("select %1 from comissoes where codcomissao = ?").arg(feita), {codigo});
        // Null has to mean not yet settled, so a failed read is ruled out before the value is
        // looked at.
        if (c.failed())
            return false;
        if (!gravada.isNull()) {
            avisoJaFeita = jaFeita(db::dateFromStorage(gravada));
            g.refuse(avisoJaFeita);
            return false;
        }
        if (!g.unchanged(m_lido, QStringLiteral("A comissão foi alterada")) || !g.listWrote(*m_dados, m_dados->update(linha)))
            return false;
        if (!optGeraSaldo->isChecked())
            return true;
        // What the balance row copies is read from the file inside the
        // unit: the list's row may hold an insurer or line another
        // workstation's policy save has changed since.
        const db::RowSnapshot agora = db::readRow(c, QStringLiteral("comissoes"), QStringLiteral("codcomissao"), codigo, copia);
        if (c.failed())
            return false;
        // The file's values replace entries of the same name in saldo. Date columns are turned
        // from their stored form into dates, as the values go through the list's control rather
        // than straight into SQL.
        for (const QString &coluna : copia) {
            const QString campo = QStringLiteral("comissoes.") + coluna;
            const QVariant v = agora.value(coluna);
            saldo.insert(campo, m_dados->isDateField(m_dados->fieldIndex(campo)) ? QVariant(db::dateFromStorage(v)) : v);
        }
        return g.listWrote(*m_dados, m_dados->addNew(saldo));
    });
    if (r)
        return true;
    // The notice is kept outside the guarded write so that an already settled row gets its own
    // message; other refusals go to the general one.
    if (!avisoJaFeita.isEmpty())
        Rotinas::mensagem_aviso(avisoJaFeita);
    else
        ui::recusaGravacao(this, r.refusal, r.changedElsewhere);
    return false;
}
