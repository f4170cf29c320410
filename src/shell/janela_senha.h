#pragma once
#include <QString>

class QAbstractButton;
class QDialog;
class QLineEdit;

// The look shared by the password prompts and the password change dialogs:
// one fixed-size Verdana 9 window, digit-only boxes that show "*", and the
// row of "Confirma", "Ajuda" and "Cancela" with the hidden help topic.
namespace janela_senha {

struct Botoes {
    QAbstractButton *cmdOK;
    QAbstractButton *cmdCancela;
    QLineEdit *txtHelp;
};

void prepara(QDialog *janela, const QString &nome, const QString &titulo, int alturaTwips);
QLineEdit *caixa(QDialog *janela, const QString &nome, int topoTwips);
// "Ajuda" opens the topic itself; the caller connects the other two.
Botoes botoes(QDialog *janela, int topoTwips, const QString &topicoAjuda);

} // namespace janela_senha
