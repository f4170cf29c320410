#pragma once
#include "platform/db/datacontrol.h"

#include <QDialog>
#include <QString>

class QLineEdit;

// The family of password prompts: asks for one password of the settings
// row and tells its caller, through wl_acesso, whether access was granted.
// A blank stored password grants access at once, without waiting for input.
class SenhaPrompt : public QDialog {
    Q_OBJECT
public:
    // True once the password matched (or none is stored); False after
    // "Cancela" or the close box.
    bool wl_acesso = false;

protected:
    SenhaPrompt(QWidget *parent, const QString &nomeJanela, const QString &titulo,
                const QString &coluna, const QString &topicoAjuda);
    void showEvent(QShowEvent *event) override;

private:
    void confirma();
    void concede();

    db::DataControl dtaParametros;
    QString m_coluna;
    bool m_lido = false;
    QLineEdit *txtSenha = nullptr;
};

// The entry password.
class frmSenha : public SenhaPrompt {
    Q_OBJECT
public:
    explicit frmSenha(QWidget *parent = nullptr);
};

// The main window's entry gate, run once at its first activation with its
// start-up copies of parametros.senha and parametros.nome. Returns false
// when entry was refused (the prompt was cancelled or closed): the main
// window must then close and the program end.
bool verifica_entrada(QWidget *principal, const QString &wp_senha, const QString &wp_nome);
