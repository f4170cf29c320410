#pragma once
#include "platform/db/guard.h"
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QAbstractButton;
namespace db {
class DataControl;
}
namespace widgets {
class AmountBox;
class CountBox;
class DateBox;
class MaskedBox;
class TimeBox;
}

// The claim editor: a new claim of the policy wn_codseguro (wc_operacao
// "I") or the claim of the claims list's current row. An automobile policy
// shows the vehicle, driver, workshop and third parties; any other line the
// insured object and up to three affected coverages. The third parties stay
// in mshTerceiros until the claim is saved.
class frmManutencaoSinistro : public QDialog {
    Q_OBJECT
public:
    frmManutencaoSinistro(QWidget *parent, db::DataControl *lista);

    // Set by the load when the policy's line has no claim nature: the
    // window is not to be shown.
    bool wl_unload = false;
    // "I" or "A" for the third party dialog.
    QString wc_operaterceiro;

    // Reads the claim again after a save refused for another workstation's change.
    void rele();
    enum class Leitura { Lido, Falhou, Excluido };
    Leitura le_gravado();
    void carrega_combos();
    void carrega_campos_novo();
    void carrega_campos_altera();
    void configura_grid_terceiros();
    void atualiza_terceiros();

    // Read and written by the third party dialog and the workshop picker.
    QTableWidget *mshTerceiros = nullptr;
    QLabel *lblTNome = nullptr;
    QLabel *lblTEndereco = nullptr;
    QLabel *lblTFones = nullptr;
    QLabel *lblTVeiculo = nullptr;
    QLabel *lblTPlaca = nullptr;
    QLabel *lblTCor = nullptr;
    QLabel *lblTSeguradora = nullptr;
    QLineEdit *txtNomeOficina = nullptr;
    QLineEdit *txtEnderecoOficina = nullptr;
    QLineEdit *txtFonesOficina = nullptr;
    QLineEdit *txtContatoOficina = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta_tela();
    void usa_dados_segurado();
    void inclui_terceiro();
    void altera_terceiro();
    void exclui_terceiro();
    bool linha_com_terceiro() const;
    void cancela();
    void confirma();
    // A failed check: the message, its tab forward, the focus in the box.
    void recusa(const QString &mensagem, QWidget *campo);
    // Chooses the combo pair's row of the stored code; none when no row has it.
    void posiciona(QComboBox *nomes, QComboBox *codigos, const QVariant &valor);
    // Checks a choice of a register list; false after the warning.
    bool confere_escolha(QComboBox *nomes, const QString &vazio, const QString &escolha);
    void enter(QWidget *de, QWidget *para);

    db::DataControl *m_lista;
    db::DataControl *dtaSeguros = nullptr;
    db::DataControl *dtaNatureza = nullptr;
    db::DataControl *dtaSeguradoras = nullptr;
    db::DataControl *dtaMarcas = nullptr;
    db::DataControl *dtaSinistro = nullptr;
    db::DataControl *dtaTerceiros = nullptr;
    bool m_automovel = false;
    bool m_inclusao = true;
    db::RowSnapshot m_lido;
    db::RowSnapshot m_terceirosLidos;
    qint64 m_chave = 0;
    bool wl_primeira = true;

    QLabel *lblCliente = nullptr;
    QTabWidget *sstSinistro = nullptr;
    widgets::DateBox *mskDataSinistro = nullptr;
    widgets::TimeBox *txtHora = nullptr;
    QLineEdit *txtBo = nullptr;
    QLineEdit *txtLocalbo = nullptr;
    QComboBox *cmbNatureza = nullptr;
    QComboBox *cmbCnatureza = nullptr;
    widgets::DateBox *mskDataAviso = nullptr;
    QLineEdit *txtNaviso = nullptr;
    QLineEdit *txtNvistoria = nullptr;
    QLineEdit *txtApolice = nullptr;
    QLineEdit *txtItem = nullptr;
    QGroupBox *fraGuincho = nullptr;
    QRadioButton *optNao = nullptr;
    QRadioButton *optSimCia = nullptr;
    QRadioButton *optSimParticular = nullptr;
    QGroupBox *fraCulpado = nullptr;
    QRadioButton *optSegurado = nullptr;
    QRadioButton *optTerceiro = nullptr;
    QRadioButton *optIndefinido = nullptr;
    QPlainTextEdit *txtLocal = nullptr;
    QPlainTextEdit *txtDescricao = nullptr;
    QPlainTextEdit *txtDanos = nullptr;

    QGroupBox *fraAuto1 = nullptr;
    QGroupBox *fraAuto2 = nullptr;
    QGroupBox *fraAuto3 = nullptr;
    QComboBox *cmbSeguradoras = nullptr;
    QComboBox *cmbCseguradoras = nullptr;
    QComboBox *cmbMarcas = nullptr;
    QComboBox *cmbCmarcas = nullptr;
    QLineEdit *txtmodelo = nullptr;
    widgets::MaskedBox *mskPlaca = nullptr;
    widgets::CountBox *txtanofab = nullptr;
    widgets::CountBox *txtanomod = nullptr;
    widgets::AmountBox *mskFranquia = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtEndereco = nullptr;
    QLineEdit *txtfones = nullptr;
    QLineEdit *txtProfissao = nullptr;
    widgets::DateBox *mskNascimento = nullptr;
    QLineEdit *txtCnh = nullptr;
    widgets::DateBox *mskExame = nullptr;
    QComboBox *cmbSexo = nullptr;
    QComboBox *cmbEcivil = nullptr;
    widgets::AmountBox *mskValor = nullptr;

    QGroupBox *fraRE = nullptr;
    QComboBox *cmbSeguradoras2 = nullptr;
    QComboBox *cmbCSeguradoras2 = nullptr;
    QLineEdit *txtDescricaoSeguro = nullptr;
    QList<QLineEdit *> txtCobertura;
    QList<widgets::AmountBox *> mskValorRE;
    QList<widgets::AmountBox *> mskFranquiaRE;
    QList<QLineEdit *> txtObsRE;

    QGroupBox *fraTerceiros = nullptr;
    QPlainTextEdit *txtObs = nullptr;
    QAbstractButton *cmdConfirma = nullptr;
};
