/*
 * Builds the window for the policy delivery receipt and draws its page. The constructor loads the
 * policy, fills the boxes from it and lays them out. Each check box decides whether its value is
 * printed over the matching blank; unticked, the blank stays empty. pode_imprimir has to pass
 * before imprime_recibo runs, because the drawing splits the date without testing it.
 */
#include "frmReciboApolice.h"

#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "common/rotinas_interface.h"
#include "platform/db/dates.h"
#include "platform/print/pagepainter.h"
#include "platform/ui/ui.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/maskedbox.h"
#include "platform/widgets/numberboxes.h"
#include "shell/frmCalendario.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

frmReciboApolice::frmReciboApolice(QWidget *parent)
    : JanelaRecibo(parent, QStringLiteral("frmReciboApolice"), QStringLiteral("Recibo de Entrega de Apólice"),
                   QStringLiteral("773"))
{
    // When the policy cannot be loaded nothing more is built, and the widget pointers declared in
    // this class keep their null defaults.
    if (!carrega_seguro())
        return;
    monta_seguro(QStringLiteral("txtApolice"), QStringLiteral("Número da Apólice"), 30, recibos::numero_apolice(seguro));

    auto *g = new QGridLayout;
    auto marca = [this](const QString &nome, const QString &texto) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(nome);
        return c;
    };
    auto caixa = [this](const QString &nome, int largura, const QString &valor) {
        auto *c = new QLineEdit(this);
        c->setObjectName(nome);
        recibos::preenche(c, largura, valor);
        widgets::enterMovesNext(c);
        return c;
    };
    chkCidade = marca(QStringLiteral("chkCidade"), QStringLiteral("Exibir Cidade"));
    chkData = marca(QStringLiteral("chkData"), QStringLiteral("Exibir Data"));
    chkRG = marca(QStringLiteral("chkRG"), QStringLiteral("Exibir RG"));
    chkNome = marca(QStringLiteral("chkNome"), QStringLiteral("Exibir Nome"));
    txtCidade = caixa(QStringLiteral("txtCidade"), 40, cidade);
    mskData = new widgets::DateBox(this, QStringLiteral("Data"));
    mskData->setObjectName(QStringLiteral("mskData"));
    mskData->setText(Rotinas::data_texto(ui::hoje()));
    widgets::enterMovesNext(mskData);
    cmdData = botao_calendario(this, QStringLiteral("cmdData"));
    txtRG = caixa(QStringLiteral("txtRG"), 15, seguro.numdoc);
    txtCliente = caixa(QStringLiteral("txtCliente"), 40, seguro.dnome);
    g->addWidget(chkCidade, 0, 0);
    g->addWidget(chkData, 0, 1, 1, 2);
    g->addWidget(chkRG, 0, 3);
    g->addWidget(txtCidade, 1, 0);
    g->addWidget(mskData, 1, 1);
    g->addWidget(cmdData, 1, 2);
    g->addWidget(txtRG, 1, 3);
    g->addWidget(chkNome, 2, 0, 1, 4);
    g->addWidget(txtCliente, 3, 0, 1, 4);
    g->setColumnStretch(0, 1);
    m_layout->addLayout(g);
    monta_botoes();
    // Links the boxes directly to one another and then to the print button, so that the check
    // boxes and the calendar button do not come between them.
    setTabOrder(txtNumero, txtCidade);
    setTabOrder(txtCidade, mskData);
    setTabOrder(mskData, txtRG);
    setTabOrder(txtRG, txtCliente);
    setTabOrder(txtCliente, cmdImprimir);
    connect(cmdData, &QToolButton::clicked, this, &frmReciboApolice::escolhe_data);
}

void frmReciboApolice::escolhe_data()
{
    // The calendar hands its date back through this shared text. Clearing it first makes empty
    // mean that nothing was chosen, and keeps out a date left by an earlier use.
    Rotinas::wc_data_escolhida.clear();
    frmCalendario calendario(this);
    ui::execModal(&calendario);
    if (!Rotinas::wc_data_escolhida.isEmpty())
        mskData->setText(Rotinas::wc_data_escolhida);
    txtSeguro->setFocus();
}

bool frmReciboApolice::pode_imprimir()
{
    // The date is tested just when it will be printed: with chkData unticked, an empty or wrong
    // date does not stop the receipt.
    if (chkData->isChecked() && !db::inCalendar(db::parseShownDate(mskData->text()))) {
        Rotinas::mensagem_aviso(QStringLiteral("Data inválida."));
        mskData->setFocus();
        return false;
    }
    return true;
}

void frmReciboApolice::imprime_recibo()
{
    using Rotinas::imprime_texto;
    print::PagePainter *pagina = print::PagePainter::current();
    // The heading takes the name from the box as edited, even with chkNome unticked; that tick
    // governs the name over the blank further down.
    recibos::imprime_dados(seguro, txtCliente->text(), QStringLiteral("Apólice:"), txtNumero->text(), txtSeguro->text());
    imprime_texto(6, 1.2, QStringLiteral("RECIBO DE ENTREGA DE APÓLICE"), 14, true, false);
    imprime_texto(1.2, 9.5, QStringLiteral("CONFIRMO O RECEBIMENTO DA APÓLICE ACIMA CITADA."), 10, false, false);
    // The blanks are as long as Verdana draws them (0.18 cm a character at
    // 8 points), in whatever face stands in for it.
    pagina->setFontSize(8);
    // Widths are measured in the painter's current font, so size, weight and slant are set before
    // the underscore is measured.
    pagina->setBold(false);
    pagina->setItalic(false);
    const double traco = pagina->textWidth(QStringLiteral("_"));
    // Rounds up to whole underscores. Taking off 1e-6 keeps a quotient that is whole except for
    // floating-point error from gaining one more. At 0.18 cm each, 9.54 cm gives 53 and 0.72 cm
    // gives 4.
    auto tracos = [traco](double largura) { return QString(int(std::ceil(largura / traco - 1e-6)), QLatin1Char('_')); };
    imprime_texto(1.2, 11.2, tracos(9.54) + QLatin1Char(','), 8, false, false);
    // The date blank: day, month and year parts, each digit group centred in its part.
    const QStringList partes{tracos(0.9), tracos(0.72), tracos(1.08)};
    imprime_texto(11, 11.2, partes.join(QLatin1Char('/')), 8, false, false);
    for (double y : {12.6, 14.0, 15.4})
        imprime_texto(1.2, y, tracos(9.72), 8, false, false);
    // Each caption stands 0.4 cm below its blank, and the values printed further down stand 0.2 cm
    // above it; moving a blank means moving all three.
    imprime_texto(1.2, 11.6, QStringLiteral("CIDADE"), 7, false, false);
    imprime_texto(11, 11.6, QStringLiteral("DATA"), 7, false, false);
    imprime_texto(1.2, 13.0, QStringLiteral("NOME"), 7, false, false);
    imprime_texto(1.2, 14.4, QStringLiteral("RG"), 7, false, false);
    imprime_texto(1.2, 15.8, QStringLiteral("ASSINATURA"), 7, false, false);
    if (chkCidade->isChecked())
        imprime_texto(1.2, 11.0, txtCidade->text(), 8, true, false, 9.4);
    if (chkData->isChecked()) {
        const QDate d = db::parseShownDate(mskData->text());
        const QStringList numeros{Rotinas::completa_zeros(QString::number(d.day()), 2),
                                  Rotinas::completa_zeros(QString::number(d.month()), 2),
                                  Rotinas::completa_zeros(QString::number(d.year()), 4)};
        const double barra = pagina->textWidth(QStringLiteral("/"));
        // x follows the parts of the date blank, which also starts at 11; each turn steps over one
        // part and one slash. If the blank moves, this start must move with it.
        double x = 11;
        for (int i = 0; i < 3; ++i) {
            const double largura = pagina->textWidth(partes[i]);
            // Measured in bold because the number is printed in bold.
            pagina->setBold(true);
            const double numero = pagina->textWidth(numeros[i]);
            pagina->setBold(false);
            // Half the spare room goes to the left of the number: 0.4 cm of digits in a 0.9 cm
            // part start 0.25 cm in. The max makes digits wider than their part start at its left
            // edge instead of running into the part before.
            imprime_texto(x + std::max(0.0, (largura - numero) / 2), 11.0, numeros[i], 8, true, false, largura);
            x += largura + barra;
        }
    }
    if (chkNome->isChecked())
        imprime_texto(1.2, 12.4, txtCliente->text(), 8, true, false, 9.6);
    if (chkRG->isChecked())
        imprime_texto(1.2, 13.8, txtRG->text(), 8, true, false, 9.6);
}
