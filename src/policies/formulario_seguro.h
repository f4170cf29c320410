#pragma once
#include "platform/db/guard.h"
#include "platform/ui/ui.h"
#include "regras_seguro.h"
#include "common/listas_vazias.h"
#include "platform/widgets/numberboxes.h"

#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace db {
class DataControl;
}
namespace widgets {
class MaskedBox;
}

// An amount box of the policy form: the program's amount box, filled from
// the stored column.
class CaixaValor : public widgets::AmountBox {
    Q_OBJECT
public:
    CaixaValor(QWidget *parent, const QString &nome);
    // The stored value (Null leaves the box empty).
    void carrega(const QVariant &armazenado);
    // The value to store; the form has checked the box first.
    double valor() const;
};

// The window that the policy dialogs write through: its policy list, the
// list that adds and replaces coverage lines, and the coverage catalogue
// (the dialog reads the catalogue through its own control when absent).
struct HospedeiroSeguro {
    db::DataControl *dtaSeguros = nullptr;
    db::DataControl *dtaSegurosCob = nullptr;
    db::DataControl *dtaCoberturas = nullptr;
};
// The controls of that name among a window's children.
HospedeiroSeguro hospedeiro_de(QWidget *janela);

// The one policy form of the new-policy, edit and renewal dialogs: its
// fields, pick lists, key rules, line of business with the coverage grid,
// calendar buttons and the checks a save runs first.
class FormularioSeguro : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Inclusao, Alteracao, Renovacao };

    // The code of the chosen line, "1" to "8"; empty when none is chosen.
    QString wc_ramo;

protected:
    FormularioSeguro(QWidget *parent, Tipo tipo, const HospedeiroSeguro &hospedeiro);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Opens the register lists and fills every pick list; for an edit the
    // stored entries of the row are chosen.
    void carrega_combos(const db::DataControl *linha);
    // Sets the line of business from its code (its option's click runs).
    bool escolhe_ramo(int ramo);
    // Copies a stored policy row into the form (everything but the line).
    void carrega_linha(const db::DataControl *linha, const QString &colunaObs, const QString &colunaPlaca);
    // The load of an edit dialog from the host's current row: lists, the
    // stored line (Auto stays Auto, the others move among 2 to 8) and the
    // fields. Returns the stored line.
    int carrega_edicao(const QString &colunaCodigo, const QString &colunaObs, const QString &colunaPlaca);
    // Runs the writes of a save as one unit on the policy list's
    // connection; on a failure the user is told and nothing is kept.
    // First, inside the unit, the client (of a new policy: cliente), the
    // policy being edited and the registers chosen are checked to exist.
    bool grava(const std::function<bool(db::Connection &, QString *)> &escritas, qint64 cliente = 0);
    // Leaves the host's coverage list on the policy's lines.
    void mostra_coberturas_gravadas(qint64 codigo);
    // Steps 1 to 9 of a save, after the edits' refusal when the form was
    // not read whole; false when one failed (its message shown).
    bool valida();
    // Step 10: the confirmation; No puts the focus in the start of cover.
    bool confirmada();
    // The column values every save writes alike.
    QVariantMap colunas(const QString &colunaObs, const QString &colunaPlaca) const;
    // The coverage lines the grid holds for a line other than Auto.
    QList<seguros::LinhaCobertura> linhas_cobertura() const;
    // The line chosen, 0 for none.
    int ramo_escolhido() const;
    // The index of the entry chosen in a list, -1 when the text is typed.
    int indice(const QComboBox *lista) const;
    qint64 codigo_escolhido(QComboBox *nomes, QComboBox *codigos) const;
    void foca(QWidget *campo);
    void cancela(const QString &texto, const QString &titulo);
    // Code of the policy whose stored coverage amounts the grid shows.
    void define_seguro(qint64 codigo) { m_seguro = codigo; }

    // The dialog's own "Confirma" and "Cancela".
    virtual void confirma() = 0;
    virtual void cancelaClick() = 0;

    Tipo m_tipo;
    HospedeiroSeguro m_host;
    bool wl_primeira = true;
    qint64 m_seguro = 0;
    // The reads of the registers, the coverage catalogue and the stored
    // amounts: an edit never saves over what it could not show.
    ui::ReadGuard m_leitura;
    // The stored coverage amounts as the edit first read them: the save
    // rewrites them all, so one another workstation changed meanwhile
    // refuses it.
    db::RowSnapshot m_coberturasLidas;

    QTabWidget *sstSeguros = nullptr;
    widgets::MaskedBox *mskInicio = nullptr;
    widgets::MaskedBox *mskFinal = nullptr;
    QToolButton *cmdInicio = nullptr;
    QToolButton *cmdFinal = nullptr;
    QGroupBox *fraRamo = nullptr;
    QRadioButton *optAuto = nullptr;
    QRadioButton *optResidencia = nullptr;
    QRadioButton *optEmpresa = nullptr;
    QRadioButton *optOutros = nullptr;
    QRadioButton *optCondominio = nullptr;
    QRadioButton *optSaude = nullptr;
    QRadioButton *optVida = nullptr;
    QRadioButton *optPrevidencia = nullptr;
    QGroupBox *fraCobertura = nullptr;
    QRadioButton *optCompreensiva = nullptr;
    QRadioButton *optIR = nullptr;
    QRadioButton *optRCF = nullptr;
    QGroupBox *fraIS = nullptr;
    QRadioButton *optMercado = nullptr;
    QRadioButton *optDeterminado = nullptr;
    QCheckBox *chkVigencia = nullptr;
    QComboBox *cmbSeguradoras = nullptr;
    QComboBox *cmbSEG = nullptr;
    QComboBox *cmbProdutores = nullptr;
    QComboBox *cmbPRO = nullptr;
    QLabel *lblMarcas = nullptr;
    QComboBox *cmbMarcas = nullptr;
    QComboBox *cmbMAR = nullptr;
    QRadioButton *optSinistro_sim = nullptr;
    QRadioButton *optSinistro_nao = nullptr;
    QLabel *lblSinistro = nullptr;
    QLabel *lblmodelo = nullptr;
    QLineEdit *txtmodelo = nullptr;
    QGroupBox *fraAuto = nullptr;
    widgets::MaskedBox *mskPlaca = nullptr;
    QLineEdit *txtChassi = nullptr;
    widgets::CountBox *txtanofab = nullptr;
    widgets::CountBox *txtanomod = nullptr;
    QLineEdit *txtportas = nullptr;
    QLabel *lblValor = nullptr;
    CaixaValor *mskIS = nullptr;
    CaixaValor *mskDM = nullptr;
    CaixaValor *mskDC = nullptr;
    CaixaValor *mskFranquia = nullptr;
    CaixaValor *mskCarroceria = nullptr;
    CaixaValor *mskAppMorte = nullptr;
    CaixaValor *mskAppInv = nullptr;
    CaixaValor *mskAppDmh = nullptr;
    CaixaValor *mskDmorais = nullptr;
    QLabel *lblObs = nullptr;
    QPlainTextEdit *txtobs = nullptr;
    QLineEdit *txtProposta = nullptr;
    QLineEdit *txtApolice = nullptr;
    QLineEdit *txtItem = nullptr;
    QLineEdit *txtSucursal = nullptr;
    QLineEdit *txtCi = nullptr;
    QLineEdit *txtCr = nullptr;
    QGroupBox *fraCoberturas = nullptr;
    QTableWidget *mshCoberturas = nullptr;
    widgets::AmountBox *mskValor = nullptr;
    QLabel *Label14 = nullptr;
    QGroupBox *fraAutoDetalhe = nullptr;
    QComboBox *cmbBonus = nullptr;
    QComboBox *cmbCor = nullptr;
    QComboBox *cmbKitGas = nullptr;
    CaixaValor *mskValorKitgas = nullptr;
    QCheckBox *chkVidros = nullptr;
    QCheckBox *chkRetrovisores = nullptr;
    QCheckBox *chkLanternas = nullptr;
    QLineEdit *txtClausulas = nullptr;
    QCheckBox *chkZero = nullptr;
    QLineEdit *txtNf = nullptr;
    CaixaValor *mskValornf = nullptr;
    widgets::MaskedBox *mskDtsaida = nullptr;
    QToolButton *cmdDtsaida = nullptr;
    QLineEdit *txtConcessionaria = nullptr;
    QLineEdit *txtVistoria = nullptr;
    QLineEdit *txtRenavam = nullptr;
    QRadioButton *optVeiculo = nullptr;
    QRadioButton *optCaminhao = nullptr;
    QPlainTextEdit *txtEndossos = nullptr;
    QLineEdit *txtHelp = nullptr;

private:
    void monta_tela();
    void monta_enter();
    void aplica_auto();
    void aplica_outro(int ramo);
    // Said when the form opens and when a line is chosen: the empty
    // registers the chosen line needs.
    void avisa_listas_vazias();
    void carrega_coberturas();
    void grid_coberturas();
    void mostra_grade(bool mostra);
    void abre_caixa();
    void posiciona_caixa();
    void transfere_para_grid();
    void tecla_caixa(QKeyEvent *tecla);
    void proximo(QWidget *campo);
    void escolhe_data(widgets::MaskedBox *caixa, bool umAnoDepois);
    void sai_da_lista(QComboBox *lista);
    QWidget *alvo_enter(QWidget *campo) const;

    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaProdutores = nullptr;
    db::DataControl *dtaMarcas = nullptr;
    db::DataControl *dtaCatalogo = nullptr;
    QHash<QObject *, QWidget *> m_enter;
    QHash<QObject *, QComboBox *> m_listas;
    QList<CaixaValor *> m_valores;
    // The grid cell the amount box edits: grid row (1 = first coverage), column.
    int m_linha = 1;
    int m_coluna = 1;
    QList<listas::Cadastro> m_vaziasDitas;
};
