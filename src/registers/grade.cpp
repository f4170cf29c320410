/*
 * Builds the grid of twelve instalments by two percentages, and the dialog that inserts or edits a
 * commission grade with it. quadro_grade fills two lists of boxes, which the dialog then reads
 * through caixa by side and instalment, with coluna_grade giving the matching column name. On an
 * edit the constructor loads the boxes from the list's current row; confirma checks them, asks,
 * gathers a map of columns and hands it to grava.
 */
#include "grade.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "frmGrades.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/money/money.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace registros {

// The number is padded to two digits with zeros: the brokerage's third instalment is porc03 and
// the producer's twelfth porp12.
QString coluna_grade(bool corretora, int parcela)
{
    return (corretora ? QStringLiteral("porc") : QStringLiteral("porp"))
        + QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0'));
}

// Appends to the lists passed in, so they must start empty for index k to mean instalment k + 1.
// The frame's parent is pai and the boxes belong to the frame, so the lists own nothing.
QFrame *quadro_grade(QWidget *pai, QList<widgets::AmountBox *> *corretora, QList<widgets::AmountBox *> *produtor)
{
    auto *quadro = new QFrame(pai);
    quadro->setObjectName(QStringLiteral("fraGrades"));
    quadro->setFrameShape(QFrame::NoFrame);
    auto *grade = new QGridLayout(quadro);
    grade->setVerticalSpacing(2);
    grade->addWidget(new QLabel(QStringLiteral("Parcela"), quadro), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("% Corretora"), quadro), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("% Produtor"), quadro), 0, 2);
    const int largura = quadro->fontMetrics().horizontalAdvance(QStringLiteral("0.000.000,00")) + 12;
    for (int k = 0; k < 12; ++k) {
        grade->addWidget(new QLabel(QStringLiteral("%1a.").arg(k + 1), quadro), k + 1, 0);
        // lado + 1 is both the grid column and the first number of the object name: the producer's
        // third box is mskValor2C2, and its description reads % Produtor da 3a. parcela.
        for (int lado = 0; lado < 2; ++lado) {
            // Four decimals kept, two at least shown: what another program
            // wrote with more shows whole and is saved as shown.
            auto *caixa = widgets::AmountBox::percent(
                quadro,
                QStringLiteral("% %1 da %2a. parcela")
                    .arg(lado == 0 ? QStringLiteral("Corretora") : QStringLiteral("Produtor"))
                    .arg(k + 1),
                4);
            caixa->setShownDecimals(2);
            caixa->setObjectName(QStringLiteral("mskValor%1C%2").arg(lado + 1).arg(k));
            widgets::maxChars(caixa, 6);
            caixa->setFixedWidth(largura);
            grade->addWidget(caixa, k + 1, lado + 1);
            (lado == 0 ? corretora : produtor)->append(caixa);
        }
    }
    return quadro;
}

// m_dados refers to the data control of lista, so the list must outlive the dialog and stay on the
// row being edited.
DialogoGrade::DialogoGrade(frmGrades *lista, bool alteracao)
    : JanelaRegistro(lista, alteracao ? QStringLiteral("frmAlteraGrade") : QStringLiteral("frmIncluiGrade"),
                     alteracao ? QStringLiteral("Alterar Grade de Comissão")
                               : QStringLiteral("Inclusão de Grade de Comissão"),
                     alteracao ? QStringLiteral("1152") : QStringLiteral("1151"))
    , m_dados(lista->dados())
    , m_alteracao(alteracao)
{
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(rotulo_ramo(this, lista->legendaRamo()));
    corpo->addWidget(new QLabel(QStringLiteral("Nome da Grade"), this));
    txtnome = new QLineEdit(this);
    txtnome->setObjectName(QStringLiteral("txtnome"));
    widgets::maxChars(txtnome, 20);
    corpo->addWidget(txtnome);
    // The lists are filled here and the code below indexes them, so this call has to come before
    // the enterVai loop and the loading.
    corpo->addWidget(quadro_grade(this, &mskValor1C, &mskValor2C));

    QAbstractButton *cmdConfirma = linhaConfirma(corpo);

    // Enter walks the boxes row by row: brokerage, producer, next instalment.
    enterVai(txtnome, [this] { return mskValor1C[0]; });
    for (int k = 0; k < 12; ++k) {
        enterVai(mskValor1C[k], [this, k] { return mskValor2C[k]; });
        // Index 11 of the producer's boxes is the last, so Enter goes from there to the button
        // instead of reading past the list.
        if (k < 11)
            enterVai(mskValor2C[k], [this, k] { return mskValor1C[k + 1]; });
        else
            enterVai(mskValor2C[k], [cmdConfirma] { return cmdConfirma; });
    }

    connect(cmdConfirma, &QAbstractButton::clicked, this, &DialogoGrade::confirma);

    if (m_alteracao) {
        txtnome->setText(m_dados.text(QStringLiteral("Nome da Grade")));
        for (int n = 1; n <= 12; ++n)
            for (bool corretora : {true, false})
                caixa(corretora, n)->setSingle(m_dados.value(coluna_grade(corretora, n)));
    }
}

// parcela runs from 1 to 12 and the lists from 0, so instalment 12 is at index 11.
widgets::AmountBox *DialogoGrade::caixa(bool corretora, int parcela) const
{
    return (corretora ? mskValor1C : mskValor2C).at(parcela - 1);
}

void DialogoGrade::showEvent(QShowEvent *event)
{
    JanelaRegistro::showEvent(event);
    txtnome->setFocus();
}

void DialogoGrade::confirma()
{
    if (txtnome->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Nome da grade deve ser preenchido."));
        txtnome->setFocus();
        return;
    }
    if (!widgets::checkBoxes(this))
        return;
    // Sums both sides in whole units, where an empty box counts as 0, so one percentage on either
    // side is enough to pass.
    qint64 soma = 0;
    for (int n = 1; n <= 12; ++n)
        for (bool corretora : {true, false})
            soma += caixa(corretora, n)->unitsOrZero().value_or(0);
    if (!(soma > 0)) {
        Rotinas::mensagem_aviso(QStringLiteral("Deve ser informada pelo menos uma porcentagem para cadastramento da grade."));
        mskValor1C[0]->setFocus();
        return;
    }
    if (ui::message(this,
                    m_alteracao ? QStringLiteral("Confirma alteração da grade ?")
                                : QStringLiteral("Confirma inclusão da grade ?"),
                    m_alteracao ? QStringLiteral("Altera Grade") : QStringLiteral("Inclui Grade"), ui::Icon::None,
                    ui::Buttons::YesNo, ui::Answer::Yes)
        != ui::Answer::Yes)
        return;

    // Keys are the column names of the list's query, alias included; ramo comes from the global
    // wc_tipo_ramo on an edit as well as on an insert.
    QVariantMap campos{{QStringLiteral("ramo"), Rotinas::wc_tipo_ramo},
                       {QStringLiteral("Nome da Grade"), txtnome->text()}};
    // A box left as it was loaded writes the stored value back whole (one
    // with more decimals than the box shows stays as it was).
    for (int n = 1; n <= 12; ++n) {
        for (bool corretora : {true, false}) {
            // The 4 given to toReal must equal the decimals the boxes were built with in
            // quadro_grade.
            const widgets::AmountBox *c = caixa(corretora, n);
            campos.insert(coluna_grade(corretora, n),
                          m_alteracao && c->untouched() ? c->storedValue()
                                                        : QVariant(money::toReal(c->unitsOrZero().value_or(0), 4)));
        }
    }
    grava(m_dados, m_alteracao, campos);
}

} // namespace registros
