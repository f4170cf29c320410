/*
 * Builds a panel of optional filters and turns the user's entries into a period and register
 * codes. periodo, combo and texto each take a frame and tick box from quadro, which places frames
 * in call order; fecha comes after them because it works from their number. carrega then fills the
 * lists that combo made. When the values are read, lePeriodo and leCodigo look at the tick box
 * first: an unticked filter succeeds with no value, and a ticked one with unusable input returns
 * false.
 */
#include "painel_filtros.h"

#include "common/rotinas.h"
#include "controles_contas.h"
#include "platform/widgets/appearance.h"
#include "platform/db/dates.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "shell/frmCalendario.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace contas {

QString sem_seguradoras()
{
    return QStringLiteral("Não há seguradoras cadastradas. Cadastre uma seguradora ou desmarque o filtro de seguradora.");
}

QString sem_produtores()
{
    return QStringLiteral("Não há produtores cadastrados. Cadastre um produtor ou desmarque o filtro de produtor.");
}

QString sem_ramos()
{
    return QStringLiteral("Não há ramos de seguro no arquivo de dados. Desmarque o filtro de ramo.");
}

PainelFiltros::PainelFiltros(QWidget *janela) : QWidget(janela), m_grade(new QGridLayout(this))
{
    m_grade->setContentsMargins(0, 0, 0, 0);
}

QGroupBox *PainelFiltros::quadro(const QString &titulo, const QString &nomeCheck)
{
    auto *q = new QGroupBox(titulo, this);
    auto *c = new QCheckBox(QStringLiteral("Filtro"), q);
    c->setObjectName(nomeCheck);
    // Only its caption takes a click; it never stretches over the input's room.
    c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *l = new QHBoxLayout(q);
    l->addWidget(c);
    m_checks.insert(nomeCheck, c);
    // The count before the append is the new frame's position, so this must run before m_quadros
    // grows: with four frames present, 4 / 3 and 4 % 3 give row 1, column 1.
    m_grade->addWidget(q, int(m_quadros.size()) / 3, int(m_quadros.size()) % 3);
    m_quadros.append(q);
    return q;
}

QCheckBox *PainelFiltros::check(const QString &nome) const
{
    // An unknown name gives a null pointer, and the callers here use the result untested, so a
    // filter must be built before it is read.
    return m_checks.value(nome);
}

void PainelFiltros::periodo()
{
    QGroupBox *q = quadro(QStringLiteral(" Período "), QStringLiteral("chkPeriodo"));
    auto *l = static_cast<QHBoxLayout *>(q->layout());
    auto *lblde = new QLabel(QStringLiteral("De"), q);
    lblde->setObjectName(QStringLiteral("lblde"));
    auto *lblate = new QLabel(QStringLiteral("Até"), q);
    lblate->setObjectName(QStringLiteral("lblate"));
    mskInicio = new widgets::DateBox(q, QStringLiteral("Data Inicial"));
    mskInicio->setObjectName(QStringLiteral("mskInicio"));
    mskFinal = new widgets::DateBox(q, QStringLiteral("Data Final"));
    mskFinal->setObjectName(QStringLiteral("mskFinal"));
    QAbstractButton *cmdInicio = botao_data(q, QStringLiteral("cmdInicio"));
    QAbstractButton *cmdFinal = botao_data(q, QStringLiteral("cmdFinal"));
    connect(cmdInicio, &QAbstractButton::clicked, this, [this] { escolheData(mskInicio); });
    connect(cmdFinal, &QAbstractButton::clicked, this, [this] { escolheData(mskFinal); });
    // The inputs start hidden to match a tick box that starts clear, since toggled fires only on a
    // change. The lambda keeps its own copy of this list.
    QList<QWidget *> itens{lblde, mskInicio, cmdInicio, lblate, mskFinal, cmdFinal};
    for (QWidget *w : itens) {
        l->addWidget(w);
        w->hide();
        widgets::keepRoomWhenHidden(w);
    }
    l->addStretch();
    connect(check(QStringLiteral("chkPeriodo")), &QCheckBox::toggled, this, [itens](bool marcado) {
        for (QWidget *w : itens)
            w->setVisible(marcado);
    });
}

QGroupBox *PainelFiltros::combo(const QString &titulo, const QString &nomeCheck, const QString &nomes,
                                const QString &codigos, const QString &mensagem, const QString &vazio)
{
    QGroupBox *q = quadro(titulo, nomeCheck);
    Par par;
    par.nomes = new QComboBox(q);
    par.nomes->setObjectName(nomes);
    par.nomes->setEditable(true);
    par.nomes->setInsertPolicy(QComboBox::NoInsert);
    par.nomes->setMinimumWidth(180);
    par.nomes->hide();
    widgets::keepRoomWhenHidden(par.nomes);
    // This list stays hidden and outside the layout. It is matched to the names by row number, so
    // both must be filled together, as carrega does.
    par.codigos = new QComboBox(q);
    par.codigos->setObjectName(codigos);
    par.codigos->hide();
    par.mensagem = mensagem;
    par.vazio = vazio;
    auto *l = static_cast<QHBoxLayout *>(q->layout());
    l->addWidget(par.nomes, 1);
    l->addStretch();
    connect(check(nomeCheck), &QCheckBox::toggled, par.nomes, &QWidget::setVisible);
    par.nomes->installEventFilter(this);
    // Stored under two keys because eventFilter and carrega look the pair up by the name list,
    // leCodigo by the tick box. Both copies point at the same widgets.
    m_pares.insert(nomes, par);
    m_pares.insert(nomeCheck, par);
    return q;
}

void PainelFiltros::cadastros()
{
    combo(QStringLiteral(" Seguradora "), QStringLiteral("chkSeguradora"), QStringLiteral("cmbSeguradoras"),
          QStringLiteral("cmbSEG"), QStringLiteral("Seguradora selecionada inválida !"), sem_seguradoras());
    combo(QStringLiteral(" Produtor "), QStringLiteral("chkProdutor"), QStringLiteral("cmbProdutores"),
          QStringLiteral("cmbPRO"), QStringLiteral("Produtor selecionado inválido !"), sem_produtores());
    combo(QStringLiteral(" Ramo "), QStringLiteral("chkRamo"), QStringLiteral("cmbRamos"), QStringLiteral("cmbRAM"),
          QStringLiteral("Ramo selecionado inválido !"), sem_ramos());
}

void PainelFiltros::texto(const QString &titulo, const QString &nomeCheck, const QString &nomeCaixa, int maximo)
{
    QGroupBox *q = quadro(titulo, nomeCheck);
    auto *caixa = new QLineEdit(q);
    caixa->setObjectName(nomeCaixa);
    widgets::maxChars(caixa, maximo);
    caixa->hide();
    widgets::keepRoomWhenHidden(caixa);
    auto *l = static_cast<QHBoxLayout *>(q->layout());
    l->addWidget(caixa, 1);
    l->addStretch();
    // The box is shown before it gets the focus, because a hidden widget cannot take it. Text
    // typed before an untick is gone at the next tick.
    connect(check(nomeCheck), &QCheckBox::toggled, this, [caixa](bool marcado) {
        caixa->setVisible(marcado);
        if (marcado) {
            caixa->clear();
            caixa->setFocus();
        }
    });
}

void PainelFiltros::fecha(QAbstractButton *consulta)
{
    consulta->setParent(this);
    // With 4 frames, 4 % 3 = 1 puts the button in row 1, column 1, the cell a later frame would
    // also take. With 6, the last row is full, so it goes to column 3 and spans (6 + 2) / 3 = 2
    // rows; qMax keeps the span at 1 when there are no frames.
    const int n = int(m_quadros.size());
    if (n % 3 != 0)
        m_grade->addWidget(consulta, n / 3, n % 3, Qt::AlignRight | Qt::AlignBottom);
    else
        m_grade->addWidget(consulta, 0, 3, qMax(1, (n + 2) / 3), 1);
}

void PainelFiltros::carrega(const QString &nomes, db::DataControl *registro, const QString &campoNome)
{
    const Par par = m_pares.value(nomes);
    widgets::fillComboPair(par.nomes, par.codigos, registro, campoNome, QStringLiteral("codigo"));
    // An empty register leaves both lists at -1, with no entry chosen.
    for (QComboBox *c : {par.nomes, par.codigos})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

bool PainelFiltros::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto it = m_pares.constFind(watched->objectName());
        // Tick box names are keys too, so the pointer test confirms that the name list itself lost
        // the focus. The result is dropped because the event is passed on either way.
        if (it != m_pares.constEnd() && it->nomes == watched)
            escolhaValida(*it);
    }
    return QWidget::eventFilter(watched, event);
}

// A name typed that matches no entry is refused and the first entry chosen;
// an entry picked in the list stays picked, whatever other entry shares its name.
bool PainelFiltros::escolhaValida(const Par &par)
{
    QComboBox *nomes = par.nomes;
    // An empty register has nothing to choose: "Consulta" says why.
    if (nomes->count() == 0)
        return false;
    const int i = widgets::chosenIndex(nomes);
    if (i >= 0) {
        // The typed text can match an entry other than the current one. leCodigo finds the code by
        // the current index, so the index has to follow the match.
        if (nomes->currentIndex() != i)
            nomes->setCurrentIndex(i);
        return true;
    }
    Rotinas::mensagem_aviso(par.mensagem);
    nomes->setCurrentIndex(nomes->count() > 0 ? 0 : -1);
    return false;
}

void PainelFiltros::escolheData(widgets::MaskedBox *caixa)
{
    // Emptied first so that a date left from an earlier use cannot pass for this choice. If it is
    // still empty after the dialog, the box keeps its text.
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(window());
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        caixa->setText(Rotinas::wc_data_escolhida);
}

bool PainelFiltros::lePeriodo(bool *marcado, QDate *inicio, QDate *fim)
{
    *marcado = check(QStringLiteral("chkPeriodo"))->isChecked();
    if (!*marcado)
        return true;
    for (auto [caixa, data, mensagem] : {std::tuple{mskInicio, inicio, "Data de início da consulta inválida."},
                                         std::tuple{mskFinal, fim, "Data de final da consulta inválida."}}) {
        *data = db::parseShownDate(caixa->text());
        // The first bad date ends the loop, so only one message appears. By then *inicio may
        // already be written, so the dates count only when the result is true and *marcado is set.
        if (!data->isValid()) {
            Rotinas::mensagem_aviso(QString::fromUtf8(mensagem));
            caixa->setFocus();
            return false;
        }
    }
    return true;
}

bool PainelFiltros::leCodigo(const QString &nomeCheck, QVariant *codigo)
{
    *codigo = QVariant();
    if (!check(nomeCheck)->isChecked())
        return true;
    const Par par = m_pares.value(nomeCheck);
    if (par.nomes->count() == 0) {
        Rotinas::mensagem_aviso(par.vazio);
        return false;
    }
    // escolhaValida returns false even though it has put the first entry in place of an unknown
    // name, so the query does not run on an entry the user never chose.
    if (par.nomes->currentIndex() < 0 || !escolhaValida(par) || par.nomes->currentIndex() < 0)
        return false;
    // The code is read from the same row as the name: the third name takes the third code, and a
    // text of "17" becomes the number 17.
    par.codigos->setCurrentIndex(par.nomes->currentIndex());
    *codigo = par.codigos->currentText().toLongLong();
    return true;
}

} // namespace contas
