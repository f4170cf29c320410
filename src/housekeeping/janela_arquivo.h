#pragma once
#include <QList>
#include <QString>
#include <QStyle>

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

// The look the housekeeping windows share: a fixed Verdana 9 window of
// notices and picture buttons, with the hidden help topic.
namespace janela_arquivo {

void prepara(QDialog *janela, const QString &nome, const QString &titulo);
// A notice that wraps within the window's width.
QLabel *rotulo(QDialog *janela, const QString &nome, const QString &texto, bool negrito = false);
QAbstractButton *botao(QDialog *janela, const QString &nome, const QString &texto, QStyle::StandardPixmap figura);
// The hidden box with the help topic, opened by the button.
QLineEdit *ajuda(QDialog *janela, QAbstractButton *cmdAjuda, const QString &topico);
// Lays the window out: its contents one under the other, then the row of
// buttons with the last one apart at the right; fixed at that width.
void monta(QDialog *janela, const QList<QWidget *> &conteudo, const QList<QAbstractButton *> &botoes, int largura);

// The compaction's temporary file beside the data file.
QString temporario();
// Clears what a backup, restore or compaction killed midway left.
void limpa_temporarios();

} // namespace janela_arquivo
