#pragma once
#include "platform/db/guard.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

// The progress log of the claims list's current claim: dated entries,
// newest first, added and changed through frmIncluiContato.
class frmAndamento : public QDialog {
    Q_OBJECT
public:
    frmAndamento(QWidget *parent, db::DataControl *lista);

    db::DataControl *dtaAndamento = nullptr;
    // The claim the entries belong to.
    qint64 chave_sinistro() const { return m_chave; }
    // The current entry as the list shows it, for the writes to compare with.
    db::RowSnapshot entrada_lida() const;
    void monta_visual();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostra_detalhe();
    void le();
    void abre_contato(const QString &operacao);
    void exclui();
    bool temEntrada() const;

    qint64 m_chave = 0;
    QLabel *lblCliente = nullptr;
    QLabel *lblSeguro = nullptr;
    widgets::DataGrid *dbgContatos = nullptr;
    QPlainTextEdit *txtDetalhe = nullptr;
    QWidget *cmdIncluir = nullptr;
};
