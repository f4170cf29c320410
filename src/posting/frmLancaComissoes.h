/*
 * A dialog keeps its whole working state in widgets and a few flags, and splits the work into
 * small void steps that pass data through those shared members rather than through arguments. Two
 * grids are served by common routines that take a flag for the open or the settled side. Three
 * entry panels hold parallel sets of boxes, and their confirm steps lead towards one schedule
 * table. The data controls, grids and boxes are only forward-declared, so a source file that calls
 * into them must include their headers itself.
 */
#pragma once
#include "comissoes/estorno_comissao.h"
#include "comissoes/chamador_comissao.h"
#include "platform/ui/ui.h"

#include <QDialog>
#include <QDate>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class PainelParcelas;
namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
class AmountBox;
class CountBox;
class DateBox;
class MaskedBox;
}

// The commissions of one policy (wn_codseguro): the open and the settled
// rows with their totals, and a new posting by net premium or by free
// amounts, with its premium instalments and production, confirmed on a
// schedule before it is stored.
class frmLancaComissoes : public QDialog, public ChamadorComissao {
    Q_OBJECT
public:
    explicit frmLancaComissoes(QWidget *parent = nullptr);
    // Value members such as m_leitura are destroyed before the QWidget base deletes the child
    // widgets, so a signal sent by a dying child must not reach them.
    ~frmLancaComissoes() override;

    // The schedule being confirmed; the row edit dialog changes its cells.
    QTableWidget *mshConfirma = nullptr;

    void carrega_combos_topo();
    void monta_receber();
    void monta_recebido();
    void confirma_lancamento();

protected:
    // Qt calls this on every show, including a restore from minimised, so work meant to run once
    // needs its own flag.
    void showEvent(QShowEvent *event) override;
    // Sees only objects on which this dialog was installed as a filter; returning true stops the
    // event from reaching the watched widget.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta_lista(bool abertos);
    // The result is text rather than a number, so further arithmetic would need parsing. The
    // column is also passed as text, so the compiler cannot catch a misspelled one.
    QString total(const QString &coluna, bool abertos);
    void mostra_produtor();
    // QTabWidget announces page changes made by code as well as by clicks, so setting the page
    // from its handler can enter that handler again.
    void aba_mudou(int aba);
    void lancar();
    void avanca();
    void limpa_variaveis();
    void carrega_combos(bool avulso);
    void rateio_comissoes();
    void tipo_mudou();
    void confirma_premio();
    void confirma_avulso();
    void atualiza_visaograde();
    void carrega_combos3();
    void confirma_grade();
    // Returns an outcome, unlike confirma_grade() and grava(); a caller that drops it loses the
    // only direct report.
    bool grava_padroes();
    void conclui_entrada();
    void cancela_painel();
    // Two adjacent flags of the same type: swapping them still compiles.
    void monta_visual_confirma(bool corretora, bool produtor);
    void cancela_confirmacao();
    void grava();
    void abre_acerto(const QString &janela);
    void abre_alteracao(const QString &janela);
    // The action and its wording travel separately, so each caller must keep them matched.
    void estorna(estorno_comissao::Acao acao, const QString &verbo, bool abertos);
    void escolhe_data(widgets::MaskedBox *caixa);
    QWidget *proximo(QWidget *de) const;
    void volta_a_escolha();
    void mostra_producao();
    int tipo() const;
    bool restituir() const;

    // The policy, its client and the lists the panels read.
    db::DataControl *dtaSeguros = nullptr;
    db::DataControl *dtaClientes = nullptr;
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaMotivos = nullptr;
    db::DataControl *dtaParametros = nullptr;
    db::DataControl *dtaFormaPagto = nullptr;
    db::DataControl *dtaGrades = nullptr;

    QLabel *lblCliente = nullptr;
    QLabel *lblSeguro = nullptr;
    QLabel *lblProdutor = nullptr;
    QTabWidget *sstComissoes = nullptr;
    widgets::DataGrid *dbgComissoes = nullptr;
    widgets::DataGrid *dbgRecebido = nullptr;
    QLabel *lbltotcorretora_receber = nullptr;
    QLabel *lbltotprodutor_receber = nullptr;
    QLabel *lbltotcorretora_recebido = nullptr;
    QLabel *lbltotprodutor_recebido = nullptr;
    QPushButton *cmdReceber = nullptr;
    QPushButton *cmdPagar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdLancar = nullptr;

    QGroupBox *fraTopo = nullptr;
    QGroupBox *fraCmbDC = nullptr;
    QGroupBox *fraCmbParcelas = nullptr;
    QGroupBox *fraCmbRateio = nullptr;
    QComboBox *cmbTipo = nullptr;
    QComboBox *cmbDC = nullptr;
    QComboBox *cmbParcelas = nullptr;
    QComboBox *cmbRateio = nullptr;
    QPushButton *cmdSair3 = nullptr;
    QPushButton *cmdAjuda3 = nullptr;

    QGroupBox *fraLancaCompleto = nullptr;
    widgets::AmountBox *mskPl = nullptr;
    widgets::AmountBox *mskComissao = nullptr;
    widgets::AmountBox *mskImpostos = nullptr;
    widgets::CountBox *txtParcelas = nullptr;
    widgets::DateBox *mskData = nullptr;
    QComboBox *cmbProdutor = nullptr;
    QComboBox *cmbSubProdutor = nullptr;
    widgets::AmountBox *mskPorCorretora = nullptr;
    widgets::AmountBox *mskPorProdutor = nullptr;
    // Radio buttons under one parent exclude each other by default, yet both can be unchecked
    // until one is set.
    QRadioButton *opt100 = nullptr;
    QRadioButton *opt0 = nullptr;
    QComboBox *cmbMotivo = nullptr;
    QComboBox *cmbSubMotivo = nullptr;
    QComboBox *cmbComissoes = nullptr;
    QComboBox *cmbTipoComissoes = nullptr;
    QLabel *lblSinalNegativo = nullptr;
    QPushButton *cmdConfirma = nullptr;

    QGroupBox *fraLancaAvulso = nullptr;
    widgets::AmountBox *mskVlCorretora = nullptr;
    widgets::AmountBox *mskVlProdutor = nullptr;
    widgets::CountBox *txtParcelas2 = nullptr;
    widgets::CountBox *txtIniciarParcelas = nullptr;
    widgets::DateBox *mskData2 = nullptr;
    QComboBox *cmbProdutor2 = nullptr;
    QComboBox *cmbSubProdutor2 = nullptr;
    QComboBox *cmbMotivo2 = nullptr;
    QComboBox *cmbSubMotivo2 = nullptr;
    QLabel *lblSinalNegativo2 = nullptr;
    QLabel *lblSinalNegativo3 = nullptr;
    QPushButton *cmdConfirma2 = nullptr;

    QGroupBox *fraLancaGrade = nullptr;
    QComboBox *cmbGrade = nullptr;
    QComboBox *cmbGRA = nullptr;
    QTableWidget *mshGrade = nullptr;
    widgets::AmountBox *mskPremioMensal = nullptr;
    widgets::AmountBox *mskImpostos3 = nullptr;
    widgets::DateBox *mskData3 = nullptr;
    QComboBox *cmbProdutor3 = nullptr;
    QComboBox *cmbSubProdutor3 = nullptr;
    QComboBox *cmbMotivo3 = nullptr;
    QComboBox *cmbSubMotivo3 = nullptr;
    QPushButton *cmdConfirma3 = nullptr;

    QCheckBox *chkProducao = nullptr;
    PainelParcelas *painel = nullptr;

    QGroupBox *fraConfirma = nullptr;
    QLabel *lblNegativoConfirma = nullptr;
    QLabel *lblSemConfirmacao = nullptr;
    QPushButton *cmdAltera = nullptr;

    bool wl_primeira = true;
    bool m_semSeguro = false;
    // The posting copies the client's name, the grade and the lists read
    // here: never saved from a read that failed.
    ui::ReadGuard m_leitura;
    bool m_mudandoAba = false;
    // A default QDate is null and invalid until a date is assigned.
    QDate m_inicio;
};
