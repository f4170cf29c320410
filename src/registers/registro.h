#pragma once
#include "platform/db/datacontrol.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace widgets {
class DataGrid;
}

// The shape every register shares: a list window that owns the recordset,
// dialogs that add or change its rows through it, and a delete that asks
// the tables naming the row first.
namespace registros {

// The caption of lblRamo for a line of business ("Ramo: Vida"); "Ramo"
// for a code that has none.
QString legenda_ramo(const QString &ramo);

// The bold lblRamo over a register's list or dialog.
QLabel *rotulo_ramo(QWidget *pai, const QString &texto);

// Enter in the field moves the focus to the widget destino() gives (none:
// Enter is dropped). Other keys are left alone.
void enterVai(QWidget *campo, std::function<QWidget *()> destino);

// A delete guard: a query on a guard Data control, given the row's code as
// its one parameter; a row found refuses the delete with the message.
struct Guarda {
    db::DataControl *controle = nullptr;
    QString sql;
    QString mensagem;
};

// Runs the guards in their order for the code. The first that finds a row
// gives its message in *mensagem; a query that fails gives *erro. True when
// the delete may go on. With a connection, the guards' queries run on it
// (the delete's own, inside its unit) instead of on their controls.
bool confere_guardas(const QList<Guarda> &guardas, const QVariant &codigo, QString *mensagem,
                     QString *erro, db::Connection *dentro = nullptr);

// Base of the register windows: Enter clicks the focused button and does
// nothing elsewhere (the forms had no default button); Escape does nothing
// in a dialog (a list closes as "Voltar" does); "Ajuda" opens the topic of
// the hidden txtHelp.
class JanelaRegistro : public QDialog {
    Q_OBJECT
protected:
    JanelaRegistro(QWidget *parent, const QString &nome, const QString &titulo, const QString &ajuda);
    void keyPressEvent(QKeyEvent *event) override;
    // A picture button of the dialogs.
    QAbstractButton *botao(const QString &nome, const QString &texto);
    // The dialogs' row of "Confirma", "Ajuda" and "Cancela" at the foot of
    // corpo: "Ajuda" opens the help, "Cancela" closes. Returns "Confirma".
    QAbstractButton *linhaConfirma(QBoxLayout *corpo);
    // The fields go to the current row (alteracao) or to a new one; then
    // the dialog closes, or it shows the error and stays.
    void grava(db::DataControl &dados, bool alteracao, const QVariantMap &campos);

    QLineEdit *txtHelp = nullptr;
};

// The list window of a register. The derived window gives its record
// source, its dialogs, its grid layout and its delete question; the pattern
// gives the rest: read at load, re-read after an insert, the edited row kept
// in place, guarded delete with the first remaining row current.
class ListaRegistro : public JanelaRegistro {
    Q_OBJECT
public:
    // The recordset the dialogs write through.
    db::DataControl &dados() { return *m_dados; }
    // The caption of lblRamo, which the dialogs copy.
    bool temRamo() const { return lblRamo != nullptr; }
    QString legendaRamo() const;

protected:
    struct Modelo {
        QString janela;  // frmSeguradoras
        QString titulo;  // "Seguradoras"
        QString ajuda;   // "112"
        QString grade;   // dbgSeguradoras
        QString dados;   // dtaSeguradoras
        QString incluir; // captions of the three buttons
        QString alterar;
        QString excluir;
        bool ramo = false; // lblRamo above the grid
    };
    ListaRegistro(QWidget *parent, const Modelo &modelo);

    // Load: the register's control and the guard controls open the data
    // file and the list is read. False (after the error box) on failure.
    bool carrega();
    // The register's and the guards' controls open the data file.
    bool abreControles(QString *erro);
    // The record source is set again and read; the first row is current.
    bool le();

    virtual QString fonte() const = 0;
    virtual QVariantList parametros() const { return {}; }
    virtual std::unique_ptr<QDialog> inclusao() = 0;
    virtual std::unique_ptr<QDialog> alteracao() = 0;
    // Activate: the grid's columns.
    virtual void ajustaGrade() = 0;
    virtual QString perguntaExclusao() const = 0;
    // Refusals before the question; true when the delete may go on.
    virtual bool podeExcluir();
    virtual void aposAlteracao() {}
    virtual void aposInclusao() {}

    db::DataControl *novaGuarda(const QString &nome);
    void guarda(db::DataControl *controle, const QString &sql, const QString &mensagem);
    // Column widths in twips; 0 hides a column, -1 leaves it as it is; the
    // columns past the list are hidden.
    void larguras(const QList<int> &twips);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    virtual void incluir();
    virtual void alterar();
    virtual void excluir();

    db::DataControl *m_dados = nullptr;
    widgets::DataGrid *m_grade = nullptr;
    QLabel *lblRamo = nullptr;
    // Beside and below the grid, for what a register adds to the list.
    QHBoxLayout *m_centro = nullptr;
    QVBoxLayout *m_corpo = nullptr;
    QList<Guarda> m_guardas;
    QList<db::DataControl *> m_controles;
};

// The one-name dialog of the plain registers: insert, edit, or both by the
// mode the list window set.
class DialogoNome : public JanelaRegistro {
    Q_OBJECT
public:
    struct Modelo {
        QString janela;
        QString titulo;
        QString ajuda;
        QString rotulo;   // caption of the label over txtnome
        QString campo;    // the list's field that holds the name
        QString mensagem; // the required-name message
        int tamanho = 25; // characters the box takes
    };

protected:
    DialogoNome(ListaRegistro *lista, const Modelo &modelo);

    // Whether the dialog changes the current row or adds one.
    virtual bool alterando() const = 0;
    // The fields an insert writes besides the name.
    virtual QVariantMap camposInclusao() const { return {}; }

    void showEvent(QShowEvent *event) override;
    void confirma();

    db::DataControl &m_dados;
    Modelo m_modelo;
    QLabel *lblRamo = nullptr;
    QLineEdit *txtnome = nullptr;
};

} // namespace registros
