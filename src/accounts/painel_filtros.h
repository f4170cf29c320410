#pragma once
#include <QDate>
#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace db {
class DataControl;
}
namespace widgets {
class MaskedBox;
}

namespace contas {

// Why a ticked filter over an empty register cannot run.
QString sem_seguradoras();
QString sem_produtores();
QString sem_ramos();

// The filter panel of the account and analysis lists: framed filters, each
// with its "Filtro" box that shows or hides its input, laid three to a row
// with "Consulta" at the right. Controls keep the names the windows give.
class PainelFiltros : public QWidget {
public:
    explicit PainelFiltros(QWidget *janela);

    // " Período ": chkPeriodo, mskInicio and mskFinal with their labels and
    // calendar buttons (cmdInicio, cmdFinal).
    void periodo();
    // A name list over a hidden code list; a typed name that is no entry's
    // is refused with the message when the list loses the focus. vazio says
    // why the filter cannot run when its register has no row.
    QGroupBox *combo(const QString &titulo, const QString &check, const QString &nomes, const QString &codigos,
                     const QString &mensagem, const QString &vazio);
    // The insurer, producer and line lists of the account windows (cmbSeguradoras,
    // cmbProdutores, cmbRamos over cmbSEG, cmbPRO, cmbRAM).
    void cadastros();
    // A text box, emptied and focused when its filter is ticked.
    void texto(const QString &titulo, const QString &check, const QString &caixa, int maximo);
    // "Consulta" in the cell the last row of frames leaves free, else at the
    // right of the frames: a fourth column beside a row with room would
    // widen the window past a small screen.
    void fecha(QAbstractButton *consulta);

    // Fills a name list and its codes from a register's rows, first entry chosen.
    void carrega(const QString &nomes, db::DataControl *registro, const QString &campoNome);

    // The period when ticked; false after the message of a bad date, with
    // the focus in its box.
    bool lePeriodo(bool *marcado, QDate *inicio, QDate *fim);
    // The code of the entry chosen when the filter is ticked (invalid when
    // not); false after the list's message when no entry is chosen or the
    // register is empty.
    bool leCodigo(const QString &check, QVariant *codigo);

    QCheckBox *check(const QString &nome) const;
    widgets::MaskedBox *mskInicio = nullptr;
    widgets::MaskedBox *mskFinal = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Par {
        QComboBox *nomes = nullptr;
        QComboBox *codigos = nullptr;
        QString mensagem;
        QString vazio;
    };
    QGroupBox *quadro(const QString &titulo, const QString &check);
    bool escolhaValida(const Par &par);
    void escolheData(widgets::MaskedBox *caixa);

    QGridLayout *m_grade;
    QList<QGroupBox *> m_quadros;
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, Par> m_pares; // by the name list's objectName and by its check's
};

} // namespace contas
