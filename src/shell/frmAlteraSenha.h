#pragma once
#include "platform/db/datacontrol.h"

#include <QDialog>
#include <QString>

class QLineEdit;

// The family of password change dialogs: asks for the current password of
// one column of the settings row and the new one twice, and stores the new
// one trimmed. The caller learns nothing of what it did.
class SenhaAlteracao : public QDialog {
    Q_OBJECT
protected:
    SenhaAlteracao(QWidget *parent, const QString &nomeJanela, const QString &titulo,
                   const QString &coluna, const QString &topicoAjuda);
    void showEvent(QShowEvent *event) override;

private:
    void confirma();

    db::DataControl dtaParametros;
    QString m_coluna;
    QLineEdit *txtSenhaAtual = nullptr;
    QLineEdit *txtNovaSenha = nullptr;
    QLineEdit *txtConfirmaSenha = nullptr;
};

// Changes the entry password.
class frmAlteraSenha : public SenhaAlteracao {
    Q_OBJECT
public:
    explicit frmAlteraSenha(QWidget *parent = nullptr);
};
