#pragma once
#include "registro.h"

class QGroupBox;
class QRadioButton;
class frmProdutores;

namespace widgets {
class AmountBox;
class MaskedBox;
}

namespace registros {

// The producer's insert and edit dialogs: names, person type with its CPF
// or CNPJ, and the commission type and percentage.
class DialogoProdutor : public JanelaRegistro {
    Q_OBJECT
protected:
    DialogoProdutor(frmProdutores *lista, bool alteracao);
    void showEvent(QShowEvent *event) override;

private:
    void carregaLinha();
    void escolhePessoa();
    void confirma();
    bool comissaoVisivel() const;

    db::DataControl &m_dados;
    bool m_alteracao;
    bool m_corretora = false;
    QLineEdit *txtnome = nullptr;
    QGroupBox *fraPessoa = nullptr;
    QRadioButton *optFisica = nullptr;
    QRadioButton *optJuridica = nullptr;
    QLabel *lblCPF = nullptr;
    widgets::MaskedBox *mskCPF = nullptr;
    QLineEdit *txtNomeCompleto = nullptr;
    QGroupBox *fraComissao = nullptr;
    QRadioButton *opt1 = nullptr;
    QRadioButton *opt2 = nullptr;
    widgets::AmountBox *mskPercentual = nullptr;
    QAbstractButton *cmdConfirma = nullptr;
};

} // namespace registros
