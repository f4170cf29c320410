#pragma once
#include <QString>

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;

namespace db {
class DataControl;
}

// The look shared by the password prompts and the password change dialogs:
// one fixed-size Verdana 9 window, digit-only boxes that show "*", and the
// row of "Confirma", "Ajuda" and "Cancela" with the hidden help topic.
namespace janela_senha {

struct Botoes {
    QAbstractButton *cmdOK;
    QAbstractButton *cmdCancela;
};

void prepara(QDialog *janela, const QString &nome, const QString &titulo, int alturaTwips);
QLabel *rotulo(QDialog *janela, const QString &texto, int topoTwips);
QLineEdit *caixa(QDialog *janela, const QString &nome, int topoTwips);
// "Ajuda" opens the topic itself; the caller connects the other two.
Botoes botoes(QDialog *janela, int topoTwips, const QString &topicoAjuda);
// Reads the column of the settings row into dados, afresh, so a password
// changed a moment ago counts; false after showing why it could not.
bool le_senha(QDialog *janela, db::DataControl &dados, const QString &coluna);

} // namespace janela_senha
