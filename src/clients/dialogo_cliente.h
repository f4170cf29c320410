#pragma once
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataControl;
}
namespace widgets {
class MaskedBox;
}

// The client dialog: the insert and edit dialogs of the register and the
// edit dialog of the renewal list are one window with a few differences.
// It writes through its caller's data control: a new row (insert) or the
// control's current row (edit), in one update, and then closes.
class DialogoCliente : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Inclusao, Alteracao, Renovacao };

protected:
    DialogoCliente(QWidget *parent, db::DataControl *cursor, Modo modo);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta_tela();
    void carrega();
    void troca_pessoa();
    void troca_documento();
    bool duplicidade(bool avisaFoco);
    void confirma();
    void cancela();
    void escolhe_data(widgets::MaskedBox *caixa);
    void proximo(QWidget *atual);
    bool fisica() const;
    QVariant codigo_atual() const;
    // What a box was loaded with from the row and whether it shows it exactly.
    void registra_carga(QWidget *caixa, const QVariant &gravado);
    QString texto_caixa(QWidget *caixa) const;
    bool grava_coluna(QWidget *caixa) const;

    db::DataControl *m_cursor;
    db::DataControl *dtaDuplica;
    Modo m_modo;
    bool wl_primeira = true;
    bool m_carregando = false;
    struct Carga {
        QString mostrado;
        QString gravado;
        bool fiel = true;
    };
    QHash<QWidget *, Carga> m_carga;
    // The date boxes that showed a stored date: emptied, they store no date.
    QSet<QWidget *> m_datas_carregadas;

    QTabWidget *sstIncluiCliente = nullptr;
    QLineEdit *txtNome = nullptr;
    widgets::MaskedBox *mskNascimento = nullptr;
    QToolButton *cmdNascimento = nullptr;
    QLabel *lblNascimento = nullptr;
    QRadioButton *optFisica = nullptr;
    QRadioButton *optJuridica = nullptr;
    QLabel *lblCPF = nullptr;
    widgets::MaskedBox *mskCPF = nullptr;
    QGroupBox *fraDocumentos = nullptr;
    QRadioButton *optRG = nullptr;
    QRadioButton *optRNE = nullptr;
    QRadioButton *optOutro = nullptr;
    QLineEdit *txtdescrdoc = nullptr;
    QLineEdit *txtnumdoc = nullptr;
    QLineEdit *txtOrgaoDoc = nullptr;
    widgets::MaskedBox *mskDatadoc = nullptr;
    QToolButton *cmdDatadoc = nullptr;
    QLabel *lblDataEmissao = nullptr;
    QLabel *lblEnd1 = nullptr;
    QLabel *lblEnd2 = nullptr;
    QLineEdit *txtEndereco = nullptr;
    QLineEdit *txtBairro = nullptr;
    QLineEdit *txtCidade = nullptr;
    QLineEdit *txtEstado = nullptr;
    widgets::MaskedBox *mskCep = nullptr;
    QLineEdit *txtoEndereco = nullptr;
    QLineEdit *txtoBairro = nullptr;
    QLineEdit *txtoCidade = nullptr;
    QLineEdit *txtoEstado = nullptr;
    widgets::MaskedBox *mskoCep = nullptr;
    QLineEdit *txtfones = nullptr;
    QLineEdit *txtemail = nullptr;
    QPlainTextEdit *txtobs = nullptr;
    QRadioButton *optResidencial = nullptr;
    QRadioButton *optComercial = nullptr;
    QComboBox *cmbSexo = nullptr;
    QComboBox *cmbEcivil = nullptr;
    QLineEdit *txtProfissao = nullptr;
    QLineEdit *txtCnh = nullptr;
    widgets::MaskedBox *mskExame = nullptr;
    QToolButton *cmdExame = nullptr;
    widgets::MaskedBox *mskPrimeira = nullptr;
    QToolButton *cmdPrimeira = nullptr;
    QLineEdit *txtHelp = nullptr;
    QHash<QObject *, QWidget *> m_enter;
};
