/*
 * Lets the user pick a month, and in mode 1 also a year, and hands the choice back through the
 * shared Rotinas values instead of a return value. The constructor reads wn_modo_mes while it
 * builds the dialog, so the caller has to set the mode first. The button "Confirma" leads to
 * confirma, which writes wn_mes, and the year when asked for, before it closes; reject clears
 * wn_mes. The dialog leaves both values alone until one of the two runs.
 */
#include "frmMes.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/picturebutton.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>

using widgets::twipsToPixels;

namespace {
QRect twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// An option placed in twips, as tall as its font needs.
void coloca(QWidget *opcao, QRect r)
{
    r.setHeight(widgets::heightAtLeastFont(opcao, r.height()));
    opcao->setGeometry(r);
}
} // namespace

frmMes::frmMes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMes"));
    setWindowTitle(QStringLiteral("Seleciona Mês"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    setFixedSize(twipsToPixels(3135), twipsToPixels(5670));

    auto *Frame1 = new QGroupBox(QStringLiteral(" Mês "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(60, 60, 3015, 4035));
    // The order of the rows is the month number: confirma stores the index plus one, so moving a
    // row would return the wrong month. The object names are plain Latin-1, while the captions
    // hold accents and are read as UTF-8.
    static const char *const nomes[12][2] = {
        {"optJaneiro", "Janeiro"},   {"optFevereiro", "Fevereiro"}, {"optMarco", "Março"},
        {"optAbril", "Abril"},       {"optMaio", "Maio"},           {"optJunho", "Junho"},
        {"optJulho", "Julho"},       {"optAgosto", "Agosto"},       {"optSetembro", "Setembro"},
        {"optOutubro", "Outubro"},   {"optNovembro", "Novembro"},   {"optDezembro", "Dezembro"}};
    QFont negrito = font();
    negrito.setBold(true);
    for (int i = 0; i < 12; ++i) {
        auto *opt = new QRadioButton(QString::fromUtf8(nomes[i][1]), Frame1);
        opt->setObjectName(QString::fromLatin1(nomes[i][0]));
        opt->setFont(negrito);
        // Each option sits 300 twips below the one before: "Janeiro" at 300, "Dezembro" at 300 +
        // 300 * 11 = 3600, whose 255 twips end at 3855, still inside the frame's 4035.
        coloca(opt, twips(180, 300 + 300 * i, 2295, 255));
        m_meses.append(opt);
    }

    fraAno = new QGroupBox(QStringLiteral(" Ano "), this);
    fraAno->setObjectName(QStringLiteral("fraAno"));
    fraAno->setGeometry(twips(60, 4080, 3015, 615));
    fraAno->hide();
    optPassado = new QRadioButton(fraAno);
    optPassado->setObjectName(QStringLiteral("optPassado"));
    coloca(optPassado, twips(120, 300, 915, 255));
    optPresente = new QRadioButton(fraAno);
    optPresente->setObjectName(QStringLiteral("optPresente"));
    coloca(optPresente, twips(1080, 300, 855, 255));
    optFuturo = new QRadioButton(fraAno);
    optFuturo->setObjectName(QStringLiteral("optFuturo"));
    coloca(optFuturo, twips(2040, 300, 855, 255));
    // Radio buttons exclude each other only within one parent, so the two group boxes keep month
    // and year apart. With this one checked from the start, a confirm in mode 1 finds a year even
    // if the user never touched the group.
    optPresente->setChecked(true);

    auto botao = [this](const QString &nome, const QString &texto, int left, QStyle::StandardPixmap icone) {
        auto *b = new widgets::PictureButton(style()->standardIcon(icone), texto, this);
        b->setObjectName(nome);
        b->setGeometry(twips(left, 4740, 855, 855));
        return b;
    };
    auto *cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), 60,
                              QStyle::SP_DialogOkButton);
    auto *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), 1020,
                           QStyle::SP_DialogHelpButton);
    auto *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), 2220,
                             QStyle::SP_DialogCancelButton);

    // The hidden boxes carry the help texts of the two modes: "153" goes to mostra_ajuda in mode
    // 1, "152" otherwise.
    txtHelp1 = new QLineEdit(QStringLiteral("152"), this);
    txtHelp1->setObjectName(QStringLiteral("txtHelp1"));
    txtHelp1->hide();
    txtHelp2 = new QLineEdit(QStringLiteral("153"), this);
    txtHelp2->setObjectName(QStringLiteral("txtHelp2"));
    txtHelp2->hide();

    // Enter on a month or a year confirms, as "Confirma" does.
    for (QRadioButton *opt : m_meses)
        widgets::enterClicks(opt, cmdConfirma);
    for (QRadioButton *opt : {optPassado, optPresente, optFuturo})
        widgets::enterClicks(opt, cmdConfirma);
    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmMes::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &frmMes::reject);
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] {
        Rotinas::mostra_ajuda(Rotinas::wn_modo_mes == 1 ? txtHelp2->text() : txtHelp1->text());
    });

    // Load: the current month, and in mode 1 the years around the current one.
    const QDate hoje = ui::hoje();
    // QDate counts months from 1 and the list from 0, so July, month 7, is item 6.
    m_meses.at(hoje.month() - 1)->setChecked(true);
    m_meses.at(hoje.month() - 1)->setFocus();
    if (Rotinas::wn_modo_mes == 1) {
        fraAno->show();
        setWindowTitle(QStringLiteral("Seleciona Mês e Ano"));
        const int ano = hoje.year();
        // confirma turns these captions back into numbers, so they must hold the bare year: in
        // 2030 they read 2029, 2030 and 2031.
        optPresente->setText(QString::number(ano));
        optPassado->setText(QString::number(ano - 1));
        optFuturo->setText(QString::number(ano + 1));
    }
}

void frmMes::confirma()
{
    for (int i = 0; i < m_meses.size(); ++i)
        if (m_meses.at(i)->isChecked())
            Rotinas::wn_mes = i + 1;
    if (Rotinas::wn_modo_mes == 1) {
        for (QRadioButton *opt : {optPassado, optPresente, optFuturo})
            if (opt->isChecked())
                Rotinas::wn_ano = opt->text().toInt();
    }
    // accept closes the dialog without going through reject, which would set wn_mes back to 0.
    accept();
}

void frmMes::reject()
{
    // The callers take any month other than 0 as confirmed, so every way
    // out but "Confirma" must say "Cancela".
    Rotinas::wn_mes = 0;
    QDialog::reject();
}
