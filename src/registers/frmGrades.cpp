/*
 * Lists the commission grades of the line in Rotinas::wc_tipo_ramo and shows the percentages of
 * the current one in a disabled panel. A change of row reaches mudouLinha(), which shows or hides
 * the panel and has atualiza_campos() fill it. After an edit, aposAlteracao() fills it again. The
 * global must be set before the window is built, because the constructor loads the rows.
 */
#include "frmGrades.h"

#include "common/rotinas.h"
#include "platform/ui/lista_mostrada.h"
#include "platform/widgets/appearance.h"
#include "frmAlteraGrade.h"
#include "frmIncluiGrade.h"
#include "grade.h"
#include "platform/widgets/numberboxes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

frmGrades::frmGrades(QWidget *parent)
    : ListaRegistro(parent, {QStringLiteral("frmGrades"), QStringLiteral("Grades de Comissão"),
                             QStringLiteral("115"), QStringLiteral("dbgGrades"), QStringLiteral("dtaGrades"),
                             QStringLiteral("Nova Grade"), QStringLiteral("Alterar Grade"),
                             QStringLiteral("Excluir Grade"), true})
{
    // The view is shown only; it opens hidden until a grade is current.
    fraGrades = registros::quadro_grade(this, &mskValor1C, &mskValor2C);
    fraGrades->setEnabled(false);
    widgets::readableWhenDisabled(fraGrades);
    // Its room is kept while it is hidden, so the window does not widen
    // (and leave its place) when the first grade appears.
    QSizePolicy politica = fraGrades->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    fraGrades->setSizePolicy(politica);
    fraGrades->hide();
    m_centro->addWidget(fraGrades);
    // Connected before carrega(), so a row that becomes current during the load already reaches
    // mudouLinha().
    connect(m_dados, &db::DataControl::currentChanged, this, &frmGrades::mudouLinha);

    carrega();
    const QString ramo = Rotinas::wc_tipo_ramo;
    // Only these four lines get their own legend; for another value, such as "5", the caption is
    // the plain "Ramo" although the query still runs with it.
    const bool temGrades = ramo == QLatin1String("4") || ramo == QLatin1String("6")
        || ramo == QLatin1String("7") || ramo == QLatin1String("8");
    lblRamo->setText(temGrades ? registros::legenda_ramo(ramo) : QStringLiteral("Ramo"));
}

QString frmGrades::fonte() const
{
    // The aliased description comes first because ajustaGrade() gives a width to the first column
    // only; the * brings the percentage columns atualiza_campos() needs.
    return QStringLiteral("select descricao as [Nome da Grade],* from grades where ramo = ? "
                          "order by descricao collate ptbr");
}

QVariantList frmGrades::parametros() const { return {Rotinas::wc_tipo_ramo}; }

std::unique_ptr<QDialog> frmGrades::inclusao() { return std::make_unique<frmIncluiGrade>(this); }
std::unique_ptr<QDialog> frmGrades::alteracao() { return std::make_unique<frmAlteraGrade>(this); }

void frmGrades::ajustaGrade() { larguras({3400}); }

QString frmGrades::perguntaExclusao() const
{
    return QStringLiteral("Pode excluir grade ") + m_dados->text(QStringLiteral("Nome da Grade"))
        + QStringLiteral(" ?");
}

// An edit need not move to another row, so the panel is refreshed here without waiting for
// currentChanged.
void frmGrades::aposAlteracao() { atualiza_campos(); }

void frmGrades::mudouLinha()
{
    // The boxes are filled only when there is a row to read; an empty list just hides the panel.
    if (ui::linhaPresente(*m_dados)) {
        fraGrades->show();
        atualiza_campos();
    } else {
        fraGrades->hide();
    }
}

void frmGrades::atualiza_campos()
{
    // Instalments count from 1 and the lists from 0, so n = 12 fills index 11; both lists must
    // hold twelve boxes.
    for (int n = 1; n <= 12; ++n) {
        mskValor1C[n - 1]->setSingle(m_dados->value(registros::coluna_grade(true, n)));
        mskValor2C[n - 1]->setSingle(m_dados->value(registros::coluna_grade(false, n)));
    }
}
