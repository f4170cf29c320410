#pragma once
#include "cartas.h"
#include "platform/ui/ui.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace db {
class DataControl;
}

// The editor of one kind's letter model: its body, closing and top margin,
// shown on a miniature of the letter page. The four kinds are one design.
class frmPadraoCarta : public QDialog {
    Q_OBJECT
public:
    // Asks, then saves the three columns of the kind and closes.
    void confirma();
    // Asks, then closes without saving.
    void cancela();

protected:
    frmPadraoCarta(QWidget *parent, const QString &tipo);
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();

    QString m_tipo;
    cartas::Colunas m_colunas;
    db::DataControl *dtaCartas = nullptr;
    db::DataControl *dtaParametros = nullptr;
    QPlainTextEdit *txtTexto = nullptr;
    QPlainTextEdit *txtFinal = nullptr;
    QRadioButton *optCm[4] = {};
    QLabel *lblCidade = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblCorretora = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblFone = nullptr;
    bool m_primeira = true;
    // The model's texts are saved only over texts that were read.
    ui::ReadGuard m_leitura;
};

class frmPadraoCartaAniversario : public frmPadraoCarta {
    Q_OBJECT
public:
    explicit frmPadraoCartaAniversario(QWidget *parent = nullptr) : frmPadraoCarta(parent, QStringLiteral("Aniversario")) {}
};

class frmPadraoCartaRenovacao : public frmPadraoCarta {
    Q_OBJECT
public:
    explicit frmPadraoCartaRenovacao(QWidget *parent = nullptr) : frmPadraoCarta(parent, QStringLiteral("Renovacao")) {}
};

class frmPadraoCartaLicencia : public frmPadraoCarta {
    Q_OBJECT
public:
    explicit frmPadraoCartaLicencia(QWidget *parent = nullptr) : frmPadraoCarta(parent, QStringLiteral("Licenciamento")) {}
};

class frmPadraoCartaCNH : public frmPadraoCarta {
    Q_OBJECT
public:
    explicit frmPadraoCartaCNH(QWidget *parent = nullptr) : frmPadraoCarta(parent, QStringLiteral("CNH")) {}
};
