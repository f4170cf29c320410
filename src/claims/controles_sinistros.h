#pragma once
#include "clients/controles.h"
#include "common/documentos.h"

#include <QString>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QLineEdit;
class QToolButton;
class QWidget;
namespace widgets {
class DataGrid;
class DateBox;
class MaskedBox;
}

// Controls as the claim windows build them.
namespace sinistros {

inline const QString MascaraData = QStringLiteral("##/##/####");
inline const QString &MascaraPlaca = Rotinas::mascara_placa;

// A bold blue field label.
QLabel *rotulo(QWidget *pai, const QString &texto, const QString &nome = {});
using controles::caixa;
widgets::MaskedBox *mascarada(QWidget *pai, const QString &nome, const QString &mascara);
// A date box; campo names it in the messages, recusa (when given) is what
// a date that does not exist is refused with.
widgets::DateBox *caixa_data(QWidget *pai, const QString &nome, const QString &campo, const QString &recusa = {});
// The small calendar button beside a date box.
QToolButton *botao_data(QWidget *pai, const QString &nome);
// The picture buttons at the foot of the windows: Confirma, Cancela, Ajuda,
// Voltar and the add, change and delete buttons.
QAbstractButton *botao_figura(QWidget *pai, const QString &nome, const QString &texto);
// A claim window's name, caption, frame and font.
void prepara_janela(QDialog *janela, const QString &nome, const QString &titulo);
// A command button that Enter in a box never presses by itself.
QPushButton *botao_texto(QWidget *pai, const QString &nome, const QString &texto);
// The hidden txtHelp with the window's help topic, which cmdAjuda opens.
QLineEdit *ajuda(QWidget *janela, QAbstractButton *cmdAjuda, const QString &topico);
// The foot of the dialogs: "Confirma" and "Ajuda" at the left, "Cancela"
// at the right. The caller connects Confirma and Cancela.
struct Rodape {
    QAbstractButton *confirma = nullptr;
    QAbstractButton *cancela = nullptr;
};
Rodape rodape(QDialog *janela, QBoxLayout *corpo, const QString &topico);
// Opens the calendar and puts the day picked into the box.
void escolhe_data(QWidget *pai, widgets::MaskedBox *caixa);
// Widens a grid's date column to the whole date, whatever the font makes
// of its width in twips.
void data_inteira(widgets::DataGrid *grade, int coluna);
// Puts a text into a box by code: the box takes it whole even when it is
// longer than what typing may reach.
void poe_texto(QLineEdit *caixa, const QString &texto);

} // namespace sinistros
